/*
 * Checks how pointer input reaches UI objects and how the widgets answer it. Most tests feed
 * ProcessPointer through Tap and Drag, which needs no running frames; one goes through Input and
 * the event system's own Update instead. The fixture makes an event system and a root canvas, and
 * Box places widgets by screen pixels so that tap positions can be read straight off the
 * rectangles. WidgetTest reuses all this for sliders, lists, toggles and text fields, and the last
 * test covers the event system a running game gets without asking.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// Records the pointer events one object receives, as a game's press-feedback component would.
class PressProbe : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    int downs = 0, ups = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

class EventSystemTest : public UIFixture {
protected:
    void SetUp() override {
        es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("canvas", 0);
    }
    void TearDown() override {
        // Touches are shared state, and a test may end with a finger still down.
        Input::Reset();
        UIFixture::TearDown();
    }
    // The raycaster is what makes the canvas answer to taps; the sorting order decides which
    // canvas is asked first where several overlap.
    Canvas* MakeCanvas(const char* name, int order) {
        RectTransform* rt = MakeRect(name);
        auto* c = rt->gameObject()->AddComponent<Canvas>();
        c->sortingOrder = order;
        rt->gameObject()->AddComponent<GraphicRaycaster>();
        return c;
    }
    // A box in screen pixels (the overlay canvas maps canvas units 1:1 at the default 1080x1920 screen).
    RectTransform* Box(Transform* parent, Rect r, const char* name = "box") {
        RectTransform* rt = MakeRect(name, parent, {r.width, r.height});
        // TransformPoint of zero gives the parent's pivot; adding the rect's x and y, which are
        // measured from the pivot, gives its lower left corner. This holds for parents that are
        // neither scaled nor rotated. For a parent covering 100..700 by 100..200 that corner is
        // (100, 100), so a box {150, 120, 40, 20} gets the position (70, 30), its own centre.
        Vec3 origin = parent->TransformPoint({0, 0, 0});
        auto* prt = dynamic_cast<RectTransform*>(parent);
        Vec2 parentMin = prt ? Vec2{origin.x + prt->rect().x, origin.y + prt->rect().y} : Vec2{};
        // The pivot is in the middle, so scaling a box keeps its centre in place and position() is
        // a point that can be tapped.
        rt->SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f},
                      Vec2{r.x, r.y} - parentMin + Vec2{r.width / 2, r.height / 2}, {r.width, r.height});
        // The image is the graphic that rays hit; without one a box could not be tapped.
        rt->gameObject()->AddComponent<Image>();
        return rt;
    }
    Button* MakeButton(Transform* parent, Rect r, int* clicks) {
        RectTransform* rt = Box(parent, r, "button");
        auto* b = rt->gameObject()->AddComponent<Button>();
        // Keeps the caller's pointer, so the counter must outlive any tap on the button.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Tap(Vec2 p, int id = 0) {
        es->ProcessPointer(id, p, true, false);
        es->ProcessPointer(id, p, false, true);
    }
    // Moves in equal steps with the pointer held, then releases at the end point. The first step
    // counts in drag tests: if it passes the threshold, the drag begins there and not at the
    // press.
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        es->ProcessPointer(0, from, true, false);
        for (int i = 1; i <= steps; ++i)
            es->ProcessPointer(0, Vec2::Lerp(from, to, i / float(steps)), false, false);
        es->ProcessPointer(0, to, false, true);
    }
    EventSystem* es = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, TapOnAButtonClicksAndBesideItDoesNot) {
    int clicks = 0;
    Button* b = MakeButton(canvas->transform(), {100, 100, 200, 80}, &clicks);
    auto* probe = b->gameObject()->AddComponent<PressProbe>();
    Tap({200, 140});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs, 1); // every handler on the pressed object hears it
    EXPECT_EQ(probe->ups, 1);
    // The button covers 100..300 by 100..180, so these miss it by 10 pixels on the right and by 1
    // at the top.
    Tap({310, 140});
    Tap({200, 181});
    EXPECT_EQ(clicks, 1);

    // Pressed on it and released elsewhere: no click, but the press is let go.
    es->ProcessPointer(0, {200, 140}, true, false);
    es->ProcessPointer(0, {600, 600}, false, true);
    EXPECT_EQ(clicks, 1);
    // The release goes to the object that was pressed, wherever the pointer is by then, so a press
    // effect can undo itself.
    EXPECT_EQ(probe->ups, 2);

    b->SetInteractable(false);
    Tap({200, 140});
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(true);
    // The group sits on the canvas, above the button: switching it off must stop a button whose
    // own flag is on.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({200, 140});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Tap({200, 140});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, TopmostGraphicTakesTheTapAndGroupsCanLetItThrough) {
    int under = 0, over = 0;
    MakeButton(canvas->transform(), {0, 0, 400, 400}, &under);
    Canvas* popup = MakeCanvas("popup", 10);
    Button* top = MakeButton(popup->transform(), {100, 100, 100, 100}, &over);
    Tap({150, 150});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    auto hits = EventSystem::RaycastAll({150, 150});
    // One hit for each button's image, topmost first. The tap goes to the first of them and the
    // other hears nothing.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), top->gameObject());

    // A panel that blocks nothing lets the tap through to what lies below.
    auto* group = top->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap({150, 150});
    EXPECT_EQ(under, 1);
    group->blocksRaycasts = true;

    // Lower sorting order: the first canvas is now on top.
    popup->sortingOrder = -5;
    Tap({150, 150});
    EXPECT_EQ(under, 2);

    // Inside a canvas, later siblings are on top; a graphic that is no ray target is skipped.
    int sibling = 0;
    Button* later = MakeButton(canvas->transform(), {0, 0, 50, 50}, &sibling);
    Tap({25, 25});
    EXPECT_EQ(sibling, 1);
    later->GetComponent<Image>()->raycastTarget = false;
    Tap({25, 25});
    EXPECT_EQ(sibling, 1);
    // The tap that the newer button no longer takes falls through to the large one beneath.
    EXPECT_EQ(under, 3);
}

TEST_F(EventSystemTest, AWidgetScaledToNothingTakesNoTapAnywhereUntilItGrows) {
    // A button that waits at scale 0 to pop in lies over another one and over the empty screen.
    int under = 0, hidden = 0;
    MakeButton(canvas->transform(), {100, 100, 200, 80}, &under);
    // Covers the whole screen and is the later sibling, so at normal scale it would take all three
    // taps.
    Button* popIn = MakeButton(canvas->transform(), {0, 0, 1080, 1920}, &hidden);
    for (Vec3 scale : {Vec3{0, 0, 1}, Vec3{0, 1, 1}, Vec3{1, 0, 1}}) {
        popIn->transform()->SetLocalScale(scale);
        Tap({200, 140});
        Tap({540, 960});
        Tap({5, 5});
    }
    EXPECT_EQ(hidden, 0) << "no tap for a widget with no area";
    // One tap in each of the three rounds lies on the lower button; the other two points have
    // nothing else under them.
    EXPECT_EQ(under, 3) << "the one below takes the taps on it";
    EXPECT_TRUE(EventSystem::RaycastAll({540, 960}).empty());
    // A parent at scale 0 hides its children from rays the same way.
    popIn->transform()->SetLocalScale({1, 1, 1});
    canvas->transform()->SetLocalScale({0, 0, 1});
    Tap({200, 140});
    // The sum must not move: with the canvas itself at scale 0, neither button can be hit.
    EXPECT_EQ(under + hidden, 3);
    canvas->transform()->SetLocalScale({1, 1, 1});
    // Any size above nothing counts: a button growing in takes a tap on its centre at once.
    popIn->transform()->SetLocalScale({0.01f, 0.01f, 1});
    Tap({540, 960});
    EXPECT_EQ(hidden, 1);
}

TEST_F(EventSystemTest, MasksCutRaysAndNestedOverrideCanvasesSortOnTheirOwn) {
    int clicks = 0;
    RectTransform* view = Box(canvas->transform(), {0, 0, 200, 200}, "view");
    view->gameObject()->AddComponent<RectMask2D>();
    // Takes the view's own image out of the rays, so that only the button can answer.
    view->GetComponent<Image>()->raycastTarget = false;
    MakeButton(view, {150, 0, 200, 100}, &clicks); // half outside the mask
    // The button spans x 150 to 350 and the mask ends at 200, so 180 hits it and 300 is cut off
    // although it lies on the button.
    Tap({180, 50});
    EXPECT_EQ(clicks, 1);
    Tap({300, 50});
    EXPECT_EQ(clicks, 1);

    int nestedClicks = 0, coverClicks = 0;
    RectTransform* holder = MakeRect("holder", canvas->transform());
    // No raycaster is added to this nested canvas, yet its button must answer once the canvas
    // sorts by itself.
    auto* nested = holder->gameObject()->AddComponent<Canvas>();
    MakeButton(holder, {500, 500, 100, 100}, &nestedClicks);
    MakeButton(canvas->transform(), {500, 500, 100, 100}, &coverClicks); // a later sibling covers it
    Tap({550, 550});
    EXPECT_EQ(coverClicks, 1);
    nested->overrideSorting = true;
    // Order 3 lifts the nested canvas above the root at 0, so it now beats the sibling that
    // covered it before.
    nested->sortingOrder = 3;
    Tap({550, 550});
    EXPECT_EQ(nestedClicks, 1);
}

TEST_F(EventSystemTest, DraggingAListDoesNotPressItsButtons) {
    RectTransform* view = Box(canvas->transform(), {0, 0, 300, 300}, "view");
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = MakeRect("content", view, {300, 1000});
    content->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the list stops where the finger lets go, so its position can be compared
    // exactly.
    scroll->inertia = false;
    int clicks = 0;
    Button* b = MakeButton(content, {50, 200, 200, 80}, &clicks);
    auto* probe = b->gameObject()->AddComponent<PressProbe>();
    // Starts on the button. The first of five steps reaches y = 280 and begins the drag, which
    // takes the press away from the button; the remaining way to 440 moves the list by 160, not
    // 200.
    Drag({150, 240}, {150, 440});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1); // the press was let go when the drag began
    // The list follows the finger from where the drag began (past the threshold).
    EXPECT_NEAR(content->anchoredPosition().y, 160, 1.f);
    // A short wobble under the drag threshold is still a tap.
    content->SetAnchoredPosition({0, 0});
    Vec2 c = b->rectTransform()->position().xy();
    es->ProcessPointer(0, c, true, false);
    // About 7 pixels away from the press, too little to begin a drag, so the release still counts
    // as a click.
    es->ProcessPointer(0, c + Vec2{5, 5}, false, false);
    es->ProcessPointer(0, c + Vec2{5, 5}, false, true);
    EXPECT_EQ(clicks, 1);
    // Dragging past the end is held at the end.
    Drag({150, 100}, {150, 1500});
    // The content is 1000 high in a view of 300, which leaves 700 to scroll. The drag would ask
    // for more than that; at the limit the normalised position is 0, the bottom.
    EXPECT_NEAR(content->anchoredPosition().y, 700, 1.f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
}

TEST_F(EventSystemTest, PointerOverUiFollowsTheTouches) {
    int clicks = 0;
    MakeButton(canvas->transform(), {0, 0, 100, 100}, &clicks);
    InputEvent down;
    down.kind = InputEvent::Kind::TouchDown;
    down.position = {50, 50};
    Input::Process({down});
    // True straight after the touch arrives, before the event system has updated, so game code may
    // ask at any point in the frame.
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    es->Update();
    // Update is what turns the touch into a press and keeps the pointer's data; the click needs a
    // second Update after the finger lifts.
    ASSERT_NE(es->PointerData(0), nullptr);
    InputEvent up = down;
    up.kind = InputEvent::Kind::TouchUp;
    Input::Process({up});
    es->Update();
    EXPECT_EQ(clicks, 1);
    down.position = {500, 500};
    Input::Process({down});
    EXPECT_FALSE(es->IsPointerOverGameObject());
}

class WidgetTest : public EventSystemTest {};

TEST_F(WidgetTest, SliderValueFillAndDrag) {
    RectTransform* track = Box(canvas->transform(), {100, 100, 400, 40}, "slider");
    RectTransform* fillArea = MakeRect("fillArea", track);
    fillArea->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* fill = MakeRect("fill", fillArea);
    // With no size of its own the fill takes its width from its anchors, which is how the slider
    // can stretch it.
    fill->SetSizeDelta({0, 0});
    auto* s = track->gameObject()->AddComponent<Slider>();
    s->fillRect = fill;
    s->SetMinValue(0);
    s->SetMaxValue(10);
    std::vector<float> heard;
    s->onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });
    s->SetValue(2.5f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
    // A quarter of the 400-pixel track.
    EXPECT_NEAR(InParent(fill).width, 100, 1e-3f);
    // Beyond the maximum, so it is held at 10, and listeners hear the held value and not 42.
    s->SetValue(42);
    EXPECT_FLOAT_EQ(s->value(), 10);
    s->SetWholeNumbers(true);
    s->SetValueWithoutNotify(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    // Neither switching to whole numbers at 10 nor the silent set is heard.
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 10}));

    Drag({200, 120}, {400, 120});
    EXPECT_FLOAT_EQ(s->value(), 8); // 300 of 400 pixels along the track, rounded
    s->SetDirection(Slider::Direction::RightToLeft);
    Tap({400, 120});
    // Measured from the right end, x = 400 is 100 of 400 pixels: 2.5, which rounds to 3.
    EXPECT_FLOAT_EQ(s->value(), 3);
    // InParent measures from the parent's pivot in the middle of the 400-pixel area, so 200 is its
    // right edge.
    EXPECT_NEAR(InParent(fill).xMax(), 200, 1.f); // filled from the right end
}

TEST_F(WidgetTest, ScrollRectNormalisedPositionAndInertia) {
    RectTransform* view = Box(canvas->transform(), {0, 0, 300, 300}, "view");
    RectTransform* content = MakeRect("content", view);
    content->SetLayout({0, 1}, {0, 1}, {0, 1}, {0, 0}, {900, 1200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    std::vector<Vec2> heard;
    scroll->onValueChanged.AddListener([&heard](Vec2 v) { heard.push_back(v); });
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f); // top of the content shows
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-3f);
    scroll->SetNormalizedPosition({0.5f, 0});
    // The content exceeds the view by 600 across and 900 down. Half of the first moves it 300 to
    // the left, and a vertical 0 means the bottom, so it moves up by the full 900.
    EXPECT_VEC2_NEAR(content->anchoredPosition(), (Vec2{-300, 900}));
    EXPECT_VEC2_NEAR(scroll->normalizedPosition(), (Vec2{0.5f, 0}));
    ASSERT_FALSE(heard.empty());
    EXPECT_VEC2_NEAR(heard.back(), (Vec2{0.5f, 0}));

    scroll->SetNormalizedPosition({0, 1});
    scroll->velocity = {0, 600};
    // No engine frames run here: the test sets the step itself and calls LateUpdate directly, once
    // per imagined frame of 1/60 s.
    Time::unscaledDeltaTime = 1 / 60.f;
    float before = content->anchoredPosition().y;
    scroll->LateUpdate();
    EXPECT_GT(content->anchoredPosition().y, before);
    for (int i = 0; i < 600; ++i)
        scroll->LateUpdate();
    // Ten seconds of steps. Slowing by a factor alone would not reach zero this soon, so the
    // velocity has to be cut to 0 once it is small, or the list would keep creeping.
    EXPECT_FLOAT_EQ(scroll->velocity.y, 0); // slowed to a stop
    float settled = content->anchoredPosition().y;
    scroll->LateUpdate();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, settled);

    // Elastic: pulled past the top, it springs back.
    content->SetAnchoredPosition({0, -200});
    for (int i = 0; i < 120; ++i)
        scroll->LateUpdate();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1.f);
    // Static, so it is set back for the tests that follow.
    Time::unscaledDeltaTime = 0;
}

TEST_F(WidgetTest, TogglesInAGroupKeepOneOn) {
    RectTransform* g = MakeRect("group", canvas->transform());
    auto* group = g->gameObject()->AddComponent<ToggleGroup>();
    Toggle* t[3];
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        RectTransform* rt = Box(g, {100.f + i * 200, 100, 100, 100}, "toggle");
        t[i] = rt->gameObject()->AddComponent<Toggle>();
        // The state is set silently and the listeners come last, so heard starts empty and holds
        // just what the taps cause.
        t[i]->SetIsOnWithoutNotify(i == 0);
        t[i]->SetGroup(group);
        t[i]->onValueChanged.AddListener(
            [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    Tap({350, 150}); // the second
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    // The old toggle goes off before the new one comes on, so a listener never hears of two being
    // on.
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "1+"}));
    Tap({350, 150}); // the last one on stays on
    EXPECT_TRUE(t[1]->isOn());
    // With this set the group accepts having none on, so the same tap that was refused above now
    // switches the last one off.
    group->allowSwitchOff = true;
    Tap({350, 150});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, InputFieldEditsUpToItsLimitAndEndsOnReturn) {
    RectTransform* rt = Box(canvas->transform(), {100, 100, 600, 100}, "field");
    auto* label = MakeRect("text", rt, {600, 100})->gameObject()->AddComponent<Text>();
    auto* hint = MakeRect("placeholder", rt, {600, 100})->gameObject()->AddComponent<Text>();
    auto* f = rt->gameObject()->AddComponent<InputField>();
    f->textComponent = label;
    f->placeholder = hint;
    f->characterLimit = 5;
    // A rate of 0 keeps the caret from blinking, so the label's text can be compared at any time.
    f->caretBlinkRate = 0;
    std::string ended;
    int edits = 0;
    f->onEndEdit.AddListener([&ended](const std::string& s) { ended = s; });
    f->onValueChanged.AddListener([&edits](const std::string&) { ++edits; });
    f->AppendText("ignored"); // not focused yet
    EXPECT_EQ(f->text(), "");
    Tap({400, 150});
    ASSERT_TRUE(f->isFocused());
    // Focus alone does not hide the placeholder; it goes once there is text.
    EXPECT_TRUE(hint->enabled());
    f->AppendText("h\xc3\xa9llo world");
    EXPECT_FALSE(hint->enabled());
    // The limit counts characters, not bytes: the accented letter takes two bytes in UTF-8, so
    // five characters are six bytes here.
    EXPECT_EQ(f->text(), "h\xc3\xa9llo");
    EXPECT_EQ(label->text(), "h\xc3\xa9llo|");
    f->Backspace();
    f->Backspace();
    f->Backspace();
    // Four steps remove l, l, o and the accented letter, whose two bytes must go together.
    f->Backspace();
    EXPECT_EQ(f->text(), "h");
    f->Submit();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, "h");
    // The caret bar is part of the label while the field has focus and must be gone afterwards.
    EXPECT_EQ(label->text(), "h");
    // One for the appended text, cut to the limit in a single change, and four for the backspaces.
    // The text sent before the field had focus does not count.
    EXPECT_EQ(edits, 5);
}

} // namespace

namespace {

// Needs a started engine and no event system made by hand, so it stays off the fixture. Two
// canvases must share one event system, and it must live in the scene that survives scene changes,
// as that scene's only root.
TEST(EventSystemAutoTest, ARunningGameGetsOneEventSystemForItsCanvases) {
    Engine::Instance().Reset();
    Engine::Instance().Init({});
    for (int i = 0; i < 2; ++i) {
        RectTransform* rt = MakeRect("canvas" + std::to_string(i));
        rt->gameObject()->AddComponent<Canvas>();
        rt->gameObject()->AddComponent<GraphicRaycaster>();
    }
    ASSERT_NE(EventSystem::current(), nullptr);
    EXPECT_EQ(EventSystem::current()->gameObject()->scene(), SceneManager::DontDestroyScene());
    EXPECT_EQ(SceneManager::DontDestroyScene()->rootCount(), 1);
    // Leaves the shared engine clean for whichever test runs next.
    Engine::Instance().Reset();
}

} // namespace
