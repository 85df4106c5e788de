/*
 * Drives the small screen widgets and the one-touch input module, then checks scales, sizes,
 * sounds, reported values and mesh vertices. Input arrives in two ways: ProcessPointer acts at
 * once, while events added to the input queue carry a frame number and take effect when Frames
 * runs that frame. Animations and delayed layouts also need frames to pass, so many checks come in
 * pairs, before and after a step. Widgets are built by hand, and some are kept inactive until
 * their fields are set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/NavigationEvents.h"
#include "engine/ui/VertexHelper.h"
#include "framework/audio/AudioKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/screens/support/ScreensFixture.h"
#include "game/screens/widgets/BgTextLayout.h"
#include "game/screens/widgets/ButtonAnimation.h"
#include "game/screens/widgets/ButtonToggle.h"
#include "game/screens/widgets/HandleOneTouchInputModule.h"
#include "game/screens/widgets/LocalizedText.h"
#include "game/screens/widgets/SliderImage.h"

using namespace engine;

namespace {

class WidgetsTest : public ScreensFixture {
protected:
    // How many UI players are playing `path` now.
    static int PlayingUI(const std::string& path) {
        int n = 0;
        // Both state and path must match: an agent that is still listed after its sound has ended
        // does not count.
        for (auto& agent : *App::Audio()->GetListByType(SoundType::UI))
            if (agent->playState == PlayState::Playing && agent->path == path) ++n;
        return n;
    }
};

TEST_F(WidgetsTest, BgTextLayoutSizesTheBackgroundToTheTextOneFrameLater) {
    RectTransform* bg = MakeRect("bg", canvas, {50, 80});
    RectTransform* text = MakeRect("text", bg, {300, 60});
    auto* layout = bg->gameObject()->AddComponent<BgTextLayout>();
    layout->bgRect = bg;
    layout->textRect = text;
    layout->widthEdgeDistance = 40;
    layout->heightEdgeDistance = 10;

    layout->Refresh();
    EXPECT_FLOAT_EQ(bg->rect().width, 50) << "the text's new layout is only known next frame";
    Frames(2);
    // The text's 300 plus the edge distance of 40, which is added once and not per side.
    EXPECT_FLOAT_EQ(bg->rect().width, 340);
    EXPECT_FLOAT_EQ(layout->GetFloatValue(), 40);

    layout->layoutType = BgTextLayoutType::Height;
    // Unlike Refresh, this applies within the call, with no frame needed: 60 + 10 = 70.
    // GetFloatValue follows the layout type and now gives the height distance.
    layout->RefreshRunTime();
    EXPECT_FLOAT_EQ(bg->rect().height, 70);
    EXPECT_FLOAT_EQ(layout->GetFloatValue(), 10);

    // Asked while hidden: nothing then, nothing later either.
    text->SetSizeDelta({500, 100});
    bg->gameObject()->SetActive(false);
    layout->Refresh();
    bg->gameObject()->SetActive(true);
    Frames(3);
    // A refresh kept for later would give 100 + 10 = 110, so 70 shows that the request was
    // dropped.
    EXPECT_FLOAT_EQ(bg->rect().height, 70);
}

TEST_F(WidgetsTest, ButtonAnimationShrinksAndSoundsOnlyWhenInteractableButAlwaysSpringsBack) {
    Button* button = MakeButton("btn", {100, 100, 200, 100});
    auto* anim = button->gameObject()->AddComponent<ButtonAnimation>();
    EXPECT_EQ(anim->MyButton.Get(), button) << "the button on the same object";

    // The last two arguments are pressed and released. The button's rectangle is x, y, width,
    // height, so {200, 150} is its middle.
    eventSystem->ProcessPointer(0, {200, 150}, true, false);
    EXPECT_EQ(PlayingUI(GameConst::Audio_BtnClick), 1);
    Seconds(0.2f);
    EXPECT_NEAR(button->transform()->localScale().x, ButtonAnimation::PressToScale, 1e-3f);
    eventSystem->ProcessPointer(0, {200, 150}, false, true);
    Seconds(0.3f);
    EXPECT_NEAR(button->transform()->localScale().x, 1.f, 1e-3f);

    // Not interactable: no sound, no shrink; a release still restores the rest scale.
    button->SetInteractable(false);
    // A scale set by hand, away from the rest scale: staying at 0.5 shows that the press left it
    // alone, and reaching 1 that the release moved it.
    button->transform()->SetLocalScale({0.5f, 0.5f, 1});
    Seconds(2.f); // the first click has finished playing
    eventSystem->ProcessPointer(0, {200, 150}, true, false);
    Seconds(0.2f);
    EXPECT_EQ(PlayingUI(GameConst::Audio_BtnClick), 0);
    EXPECT_NEAR(button->transform()->localScale().x, 0.5f, 1e-3f);
    // The handler is called directly. Pointer 0 has not been released, so its data still exists;
    // PointerData gives it as const, hence the cast.
    anim->OnPointerUp(*const_cast<PointerEventData*>(eventSystem->PointerData(0)));
    Seconds(0.3f);
    EXPECT_NEAR(button->transform()->localScale().x, 1.f, 1e-3f);
}

TEST_F(WidgetsTest, ButtonAnimationScalesItsTargetAndPlaysItsOwnSound) {
    Button* button = MakeButton("btn", {100, 100, 200, 100});
    RectTransform* icon = MakeRect("icon", button->transform(), {50, 50});
    // Inactive while the target and sound are set, so that the component wakes with them. Left
    // unset, as in the test above, the button itself scales and the click sound plays.
    button->gameObject()->SetActive(false);
    auto* anim = button->gameObject()->AddComponent<ButtonAnimation>();
    anim->animationTransform = icon;
    anim->CustomPlaySoundPath = GameConst::Audio_CoinCollect;
    button->gameObject()->SetActive(true);
    eventSystem->ProcessPointer(0, {200, 150}, true, false);
    Seconds(0.2f);
    EXPECT_NEAR(icon->localScale().x, ButtonAnimation::PressToScale, 1e-3f);
    EXPECT_NEAR(button->transform()->localScale().x, 1.f, 1e-3f);
    EXPECT_EQ(PlayingUI(GameConst::Audio_CoinCollect), 1);
    EXPECT_EQ(PlayingUI(GameConst::Audio_BtnClick), 0);
}

TEST_F(WidgetsTest, ButtonToggleReportsTapsNotCodeAndKeepsAnEarlierCallback) {
    Button* button = MakeButton("toggle", {100, 100, 200, 100});
    GameObject* on = MakeRect("on", button->transform(), {10, 10})->gameObject();
    GameObject* off = MakeRect("off", button->transform(), {10, 10})->gameObject();
    auto* toggle = button->gameObject()->AddComponent<ButtonToggle>();
    toggle->btnItem = button;
    toggle->objOn = on;
    toggle->objOff = off;
    std::vector<bool> reports;
    // Called after the fields are assigned, because it already switches the on and off objects to
    // match the value.
    toggle->Init(true, [&](bool v) { reports.push_back(v); });
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    toggle->SetValueProperty(false);
    EXPECT_TRUE(reports.empty()) << "setting the value is not a tap";
    EXPECT_TRUE(off->activeSelf());

    // Initialised again without a callback (a popup shown again): the callback stays, and a tap
    // flips the state once, not once per initialisation.
    toggle->Init(false);
    eventSystem->ProcessPointer(0, {200, 150}, true, false);
    eventSystem->ProcessPointer(0, {200, 150}, false, true);
    // The second Init left the toggle off, so one flip reports true. A listener added by each Init
    // would flip twice, report true then false, and end off.
    ASSERT_EQ(reports, std::vector<bool>{true});
    EXPECT_TRUE(toggle->Value());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    // Without the two objects it still keeps and reports its state.
    toggle->objOn = nullptr;
    toggle->objOff = nullptr;
    toggle->SetValue(false);
    EXPECT_FALSE(toggle->Value());
}

TEST_F(WidgetsTest, OnlyTheFirstFingerPressesAButton) {
    int clicksA = 0, clicksB = 0;
    Button* a = MakeButton("a", {100, 100, 200, 100});
    Button* b = MakeButton("b", {600, 100, 200, 100});
    a->onClick.AddListener([&] { ++clicksA; });
    b->onClick.AddListener([&] { ++clicksB; });
    InputEvent down;
    down.kind = InputEvent::Kind::TouchDown;
    // Time::frameCount is the frame that runs next, so f is the second frame from here and f + 2
    // the fourth, the last that Frames(4) runs.
    int64_t f = Time::frameCount + 1;
    down.fingerId = 3;
    down.position = {200, 150};
    input->Add(f, down);
    down.fingerId = 4;
    down.position = {700, 150};
    input->Add(f, down);
    // Copied while it describes finger 4 over b. That finger lifts first, and the copy is then
    // changed to finger 3 over a for the frame after.
    InputEvent up = down;
    up.kind = InputEvent::Kind::TouchUp;
    input->Add(f + 1, up);
    up.fingerId = 3;
    up.position = {200, 150};
    input->Add(f + 2, up);
    Frames(4);
    EXPECT_EQ(clicksA, 1);
    // Finger 4 went down and up inside b while finger 3 was held, and still no click: a second
    // finger is ignored, not queued.
    EXPECT_EQ(clicksB, 0);

    // In the background nothing reaches the interface.
    eventSystem->OnApplicationFocus(false);
    TapNext({200, 150});
    Frames(3);
    EXPECT_EQ(clicksA, 1);
    eventSystem->OnApplicationFocus(true);
    TapNext({200, 150});
    Frames(3);
    // Two and not three: the tap made in the background is lost, not delivered when focus returns.
    EXPECT_EQ(clicksA, 2);
}

// Records what the input module sends to the selected object, and takes the update or the move
// when told to.
class NavigationProbe : public Behaviour,
                        public IUpdateSelectedHandler,
                        public IMoveHandler,
                        public ISubmitHandler,
                        public ICancelHandler {
    VT_COMPONENT(NavigationProbe)
public:
    // What arrived, in order. Updates are counted apart, since they come every frame and would
    // bury the commands.
    std::vector<std::string> got;
    int updates = 0;
    bool takeUpdate = false, takeMove = false;
    void OnUpdateSelected(BaseEventData& e) override {
        ++updates;
        // Using the event tells the input module that the object has taken this frame's update, so
        // no move, submit or cancel follows.
        if (takeUpdate) e.Use();
    }
    void OnMove(AxisEventData& e) override {
        // Indexed by the value of moveDir, so the names must keep the order of that enum.
        const char* dirs[] = {"left", "up", "right", "down", "none"};
        got.push_back(std::string("move ") + dirs[static_cast<int>(e.moveDir)]);
        if (takeMove) e.Use();
    }
    void OnSubmit(BaseEventData&) override { got.push_back("submit"); }
    void OnCancel(BaseEventData&) override { got.push_back("cancel"); }
};

TEST_F(WidgetsTest, TheSelectedObjectGetsTheUpdateEachFrameThenMoveSubmitOrCancel) {
    // The rows show what cuts the chain short. A taken move holds back the submit pressed with it,
    // a taken update holds back both, and with navigation off neither is sent.
    struct Case {
        const char* name;
        std::vector<KeyCode> keys; // pressed together
        bool takeUpdate, takeMove, navigation;
        std::vector<std::string> got;
    } cases[] = {
        {"arrow", {KeyCode::RightArrow}, false, false, true, {"move right"}},
        {"up arrow", {KeyCode::UpArrow}, false, false, true, {"move up"}},
        {"return", {KeyCode::Return}, false, false, true, {"submit"}},
        {"escape", {KeyCode::Escape}, false, false, true, {"cancel"}},
        {"move and return, move taken",
         {KeyCode::LeftArrow, KeyCode::Return},
         false,
         true,
         true,
         {"move left"}},
        {"move and return",
         {KeyCode::LeftArrow, KeyCode::Return},
         false,
         false,
         true,
         {"move left", "submit"}},
        {"update taken", {KeyCode::RightArrow, KeyCode::Return}, true, false, true, {}},
        {"navigation off", {KeyCode::RightArrow, KeyCode::Return}, false, false, false, {}},
    };
    for (auto& c : cases) {
        // A new probe for each row, so the record and the count start empty.
        auto* probe = GameObject::Create(c.name)->AddComponent<NavigationProbe>();
        probe->takeUpdate = c.takeUpdate;
        probe->takeMove = c.takeMove;
        eventSystem->sendNavigationEvents = c.navigation;
        eventSystem->SetSelectedGameObject(probe->gameObject());
        for (KeyCode k : c.keys)
            input->Key(Time::frameCount + 1, k);
        Frames(3);
        EXPECT_EQ(probe->got, c.got) << c.name;
        // One update for each of the three frames, whether or not a key was pressed and even with
        // navigation off.
        EXPECT_EQ(probe->updates, 3) << c.name;
        Object::DestroyImmediate(probe->gameObject());
    }
    // The last row switched this off.
    eventSystem->sendNavigationEvents = true;
}

// A held arrow moves the selection at once, then again after the repeat delay and at the repeat
// rate; letting go and pressing again moves at once.
TEST_F(WidgetsTest, AHeldArrowRepeatsItsMoveAfterTheDelay) {
    auto* probe = GameObject::Create("held")->AddComponent<NavigationProbe>();
    eventSystem->SetSelectedGameObject(probe->gameObject());
    auto key = [&](InputEvent::Kind k, int64_t frame) {
        InputEvent e;
        e.kind = k;
        e.key = KeyCode::RightArrow;
        input->Add(frame, e);
    };
    const int64_t press = Time::frameCount; // the frame that runs next
    key(InputEvent::Kind::KeyDown, press);
    // Frames press to press + 59 are the held ones, sixty in all, so the steps below of 1, 27 and
    // 32 frames end just before the release.
    key(InputEvent::Kind::KeyUp, press + 60); // held for one second
    Frames(1);
    EXPECT_EQ(probe->got.size(), 1u) << "the press moves at once";
    Frames(27); // 0.45 s held
    EXPECT_EQ(probe->got.size(), 1u) << "no repeat before the delay";
    Frames(32); // the last held frame
    // Repeats after 0.5 s, then every 0.1 s or a frame more: five within the second held.
    EXPECT_GE(probe->got.size(), 5u);
    // The press and repeats near 0.5, 0.6, 0.7, 0.8 and 0.9 s make six; the bounds allow one
    // either way for repeats that slip by a frame.
    EXPECT_LE(probe->got.size(), 7u);
    for (const auto& g : probe->got)
        EXPECT_EQ(g, "move right");
    // The exact count may vary within those bounds, so the checks after the release compare with
    // the count reached.
    const size_t held = probe->got.size();
    Frames(10);
    EXPECT_EQ(probe->got.size(), held) << "nothing once released";
    key(InputEvent::Kind::KeyDown, Time::frameCount);
    key(InputEvent::Kind::KeyUp, Time::frameCount + 1);
    Frames(2);
    // One more and not two: this press lasts a single frame, far short of the repeat delay, and it
    // does not wait for the earlier hold's repeat time.
    EXPECT_EQ(probe->got.size(), held + 1) << "a new press moves at once";
    Object::DestroyImmediate(probe->gameObject());
}

TEST_F(WidgetsTest, WithoutATouchTheMouseIsThePointer) {
    int clicks = 0;
    Button* a = MakeButton("a", {100, 100, 200, 100});
    a->onClick.AddListener([&] { ++clicks; });
    InputEvent e;
    e.kind = InputEvent::Kind::MouseDown;
    e.position = {200, 150};
    input->Add(Time::frameCount, e); // the frame that runs next
    Frames(1);
    eventSystem->ProcessMouseEvent();
    // The mouse pointer's data exists from press to release. It is null again after the release,
    // so code that uses it must check.
    ASSERT_NE(eventSystem->PointerData(HandleOneTouchInputModule::MousePointerId), nullptr);
    e.kind = InputEvent::Kind::MouseUp;
    input->Add(Time::frameCount, e);
    Frames(1);
    eventSystem->ProcessMouseEvent();
    EXPECT_EQ(eventSystem->PointerData(HandleOneTouchInputModule::MousePointerId), nullptr);
    // The frame may have handled the same events before the direct call, so the count is not
    // pinned to one.
    EXPECT_GE(clicks, 1);
}

class SliderImageTest : public WidgetsTest {
protected:
    // A 100x40 sprite with 30-pixel left and right borders and 10-pixel top and bottom ones.
    SliderImage* MakeFill(Vec2 size) {
        std::vector<uint8_t> px(100 * 40 * 4, 255);
        auto tex = Texture::FromPixels(100, 40, px.data(), "fill");
        auto sprite = Sprite::Create(tex, {0, 0, 100, 40}, {0.5f, 0.5f}, 100.f, {30, 10, 30, 10});
        RectTransform* rt = MakeRect("fill", canvas, size);
        auto* img = rt->gameObject()->AddComponent<SliderImage>();
        img->SetSprite(sprite);
        img->SetType(Image::Type::Sliced);
        return img;
    }
};

TEST_F(SliderImageTest, ANarrowFillShowsACroppedLeftBorderOnly) {
    // Narrower than the 30 + 30 pixels of the side borders, which is the case where this widget
    // departs from a plain sliced image.
    SliderImage* img = MakeFill({20, 40});
    const auto& verts = img->Mesh().vertices();
    ASSERT_EQ(verts.size() % 4, 0u);
    float minX = 1e9f, maxX = -1e9f, maxU = 0;
    int drawn = 0;
    for (size_t q = 0; q < verts.size(); q += 4) {
        // Each quad is four vertices, and q and q + 2 are opposite corners, so these two give its
        // left and right edges.
        float x0 = verts[q].position.x, x1 = verts[q + 2].position.x;
        // The bounds are taken before empty quads are skipped, so a quad without width that lies
        // outside the rectangle would still be caught.
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        if (x1 - x0 <= 0) continue; // the columns with no room left are empty
        ++drawn;
        maxU = std::max({maxU, verts[q].uv.x, verts[q + 2].uv.x});
    }
    EXPECT_NEAR(maxX - minX, 20.f, 1e-3f) << "the mesh never leaves its rectangle";
    // Cropped, the texture is used up to 20 / 100 = 0.2; a squashed border would show all its 30
    // pixels and reach 0.3.
    EXPECT_NEAR(maxU, 0.2f, 1e-4f) << "20 of the left border's 30 pixels, cropped not squashed";
    EXPECT_EQ(drawn, 3) << "only the left column (bottom, middle, top) has room";
}

TEST_F(SliderImageTest, AFillWiderThanItsBordersIsTheStandardSlicedImage) {
    // The borders take 60 of the 300 units and leave 240 for the centre, so nothing has to be
    // cropped.
    SliderImage* img = MakeFill({300, 40});
    RectTransform* rt = MakeRect("plain", canvas, {300, 40});
    auto* plain = rt->gameObject()->AddComponent<Image>();
    plain->SetSprite(img->sprite());
    plain->SetType(Image::Type::Sliced);
    const auto& a = img->Mesh().vertices();
    const auto& b = plain->Mesh().vertices();
    // Must stop the test when the counts differ, because the loop reads both lists with one index.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].position.x, b[i].position.x, 1e-3f);
        EXPECT_NEAR(a[i].uv.x, b[i].uv.x, 1e-4f);
        EXPECT_NEAR(a[i].uv.y, b[i].uv.y, 1e-4f);
    }
}

TEST(SliderImageQuad, AnInvertedQuadIsSkipped) {
    VertexHelper vh;
    // Inverted in x, its right edge at 5 left of its left edge at 10; the next call is inverted in
    // y in the same way.
    SliderImage::AddQuad(vh, {10, 0}, {5, 10}, Color{}, {0, 0}, {1, 1});
    SliderImage::AddQuad(vh, {0, 10}, {5, 5}, Color{}, {0, 0}, {1, 1});
    EXPECT_EQ(vh.currentVertCount(), 0);
    SliderImage::AddQuad(vh, {0, 0}, {5, 5}, Color{}, {0, 0}, {1, 1});
    EXPECT_EQ(vh.currentVertCount(), 4);
    // Two triangles that share the diagonal from 0 to 2. Numbering from 0 also shows that the
    // skipped quads left no vertices behind.
    EXPECT_EQ(vh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST_F(WidgetsTest, LocalizedTextFollowsTheLanguage) {
    RectTransform* rt = MakeRect("label", canvas, {400, 80});
    // Kept inactive until the term is set, so that the label looks up the right term when it
    // wakes.
    rt->gameObject()->SetActive(false);
    auto* text = rt->gameObject()->AddComponent<Text>();
    auto* label = rt->gameObject()->AddComponent<LocalizedText>();
    label->term = "home/play";
    rt->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), "Play");
    ILUtil::ChangeLanguage(ILLanguage::Spanish);
    // Read with no frame in between: a language change reaches live labels within the call.
    EXPECT_EQ(text->text(), ILUtil::Translate("home/play"));
    // Without this, a translation that fell back to English would satisfy the line above.
    EXPECT_NE(text->text(), "Play");
    // The language is shared state, so the way back also leaves English for the tests that follow.
    ILUtil::ChangeLanguage(ILLanguage::English);
    EXPECT_EQ(text->text(), "Play");
}

} // namespace
