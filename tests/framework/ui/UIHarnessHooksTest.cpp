/*
 * Drives the hooks that let a script tap a widget by name and that describe the open views in the
 * state dump. The tests open views through kit and run frames until the popups have finished
 * opening. They then resolve targets of the form "ui:View/path" or build the dump and compare the
 * result with positions worked out from the layout. A target that resolves gives a point that can
 * be tapped through a scripted input source, and one that fails leaves its reason in the error
 * string.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/harness/StateDump.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIHarnessHooks.h"
#include "tests/framework/ui/UIKitFixture.h"

using namespace uitest;

namespace {

class UIHarnessHooksTest : public UIKitFixture {
protected:
    // Calls EngineFixture::SetUp directly, so graphics and the host are started here: the screen
    // must be 270 by 480, a quarter of the design size, for the positions below to hold. The hooks
    // go in last; without them the engine knows no "ui:" targets.
    void SetUp() override {
        EngineFixture::SetUp();
        StartGraphics(270, 480);
        StartHost();
        UIHarnessHooks::Install();
    }
};

TEST_F(UIHarnessHooksTest, UiTargetsTapTheCentreOfAWidgetOfAShownView) {
    kit->OpenSync<UITestSceneView>();
    kit->OpenSync<UITestPopup>();
    kit->OpenSync<UITestPopup2>();
    // Twenty frames let the open animations end; a button still scaled to nothing would not
    // resolve.
    Frames(20);
    engine::Vec2 p;
    std::string error;
    // The second popup's close button: 120 design pixels square, its centre 270 right of and
    // 200 above the card's centre, which sits 320 below the screen's centre; a quarter scale.
    ASSERT_TRUE(engine::ScriptTargets::Resolve("ui:UITestPopup2/root/panel/card/btn_close", p, error))
        << error;
    // Script points count y downwards. The button lies 320 - 200 = 120 design pixels below the
    // middle, so it is expected at 240 + 30 = 270, and across at 135 + 67.5 = 202.5.
    engine::Vec2 script = engine::ScriptTargets::ToScriptPoint(p);
    EXPECT_NEAR(script.x, 135 + 270 / 4.f, 1.f);
    EXPECT_NEAR(script.y, 240 + (320 - 200) / 4.f, 1.f);
    // A target without a path stands for the view itself, whose middle is half the screen width.
    ASSERT_TRUE(engine::ScriptTargets::Resolve("ui:UITestSceneView", p, error)) << error;
    EXPECT_NEAR(p.x, 135, 1.f);

    struct Case {
        const char* target;
        const char* why;
    } cases[] = {
        {"ui:UITestPopup/root/panel", "the view UITestPopup is hidden"},
        {"ui:UITestTopView/root", "no view UITestTopView is open"},
        {"ui:UITestPopup2/root/nothing", "UITestPopup2 has no child root/nothing"},
    };
    // The message has to carry both the reason and the full target, so that a failing script line
    // can be found from its error alone.
    for (const auto& c : cases) {
        EXPECT_FALSE(engine::ScriptTargets::Resolve(c.target, p, error)) << c.target;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find(c.target), std::string::npos) << error;
    }
    // No frame runs after this, so the target must be judged by the state at the time of the call.
    kit->GetUI<UITestPopup2>()->FindChild("root/panel/card/btn_close")->gameObject()->SetActive(false);
    EXPECT_FALSE(engine::ScriptTargets::Resolve("ui:UITestPopup2/root/panel/card/btn_close", p, error));
    EXPECT_NE(error.find("is not active"), std::string::npos) << error;
}

TEST_F(UIHarnessHooksTest, TheDumpListsTheStackBottomFirstWithWhatIsShown) {
    kit->OpenSync<UITestSceneView>();
    kit->OpenSync<UITestPopup>();
    kit->OpenSync<UITestPopup2>();
    // The dump is built without running a frame: order and visibility are settled by the opens
    // themselves.
    nlohmann::json stack = engine::StateDump::Build()["uiStack"];
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(
        stack[0],
        (nlohmann::json{
            {"view", "UITestSceneView"}, {"shown", true}, {"layer", "SceneLayer"}, {"sortingOrder", 0}}));
    EXPECT_EQ(stack[1]["view"], "UITestPopup");
    // A hidden popup keeps its place in the stack and is told apart by this flag.
    EXPECT_EQ(stack[1]["shown"], false);
    EXPECT_EQ(stack[2]["view"], "UITestPopup2");
    EXPECT_EQ(stack[2]["shown"], true);
    EXPECT_EQ(stack[2]["layer"], "PopupLayer");
    // The second view of its layer gets 200 from the sort pass plus the 200 it remembered from its
    // first sort.
    EXPECT_EQ(stack[2]["sortingOrder"], 400);
    kit->CloseAll();
    EXPECT_TRUE(engine::StateDump::Build()["uiStack"].empty());
}

TEST_F(UIHarnessHooksTest, ATapOnATargetPressesTheButtonOfTheShownPopupOnly) {
    ASSERT_NE(engine::EventSystem::current(), nullptr); // the UIRoot template brings one
    kit->OpenSync<UITestSceneView>();
    kit->OpenSync<UITestPopup>();
    kit->OpenSync<UITestPopup2>();
    Frames(20);
    std::vector<std::string> clicks;
    // Both popups get a listener, so a tap that reached the hidden one would show up in clicks
    // too.
    for (const char* name : {"UITestPopup", "UITestPopup2"}) {
        UIBase* v = std::string(name) == "UITestPopup" ? static_cast<UIBase*>(kit->GetUI<UITestPopup>())
                                                       : static_cast<UIBase*>(kit->GetUI<UITestPopup2>());
        // The listener keeps its own copy of the name, while clicks is shared and must outlive the
        // buttons' use of it.
        std::string n = name;
        v->FindChildComponent<engine::Button>("root/panel/card/btn_close")->onClick.AddListener([&clicks, n] {
            clicks.push_back(n);
        });
    }
    auto input = std::make_shared<engine::ScriptedInputSource>();
    engine::Input::AddSource(input);
    engine::Vec2 p;
    std::string error;
    ASSERT_TRUE(engine::ScriptTargets::Resolve("ui:UITestPopup2/root/panel/card/btn_close", p, error))
        << error;
    // The tap is scripted from the current frame on, so nothing is pressed until Frames runs.
    input->Tap(engine::Time::frameCount, p);
    Frames(3);
    EXPECT_EQ(clicks, (std::vector<std::string>{"UITestPopup2"}));
    // Where the hidden popup's button would be: the scene below takes the tap, no button does.
    clicks.clear();
    // In script points this is (217.5, 97.5), converted to the space that Tap takes.
    input->Tap(engine::Time::frameCount,
               engine::ScriptTargets::FromScriptPoint({135 + 330 / 4.f, 190 - 370 / 4.f}));
    Frames(3);
    EXPECT_TRUE(clicks.empty());
}

// A tap where a finger would press nothing fails the target with the reason, instead of being lost.
TEST_F(UIHarnessHooksTest, UiTargetsThatAFingerCouldNotPressDoNotResolve) {
    const char* target = "ui:UITestPopup2/root/panel/card/btn_close";
    struct Case {
        const char* what;
        // Applied after the target has resolved once; gets the view and the button's transform.
        std::function<void(UIBase*, engine::Transform*)> change;
        const char* why;
    } cases[] = {
        {"scaled to nothing (waiting to pop in)",
         [](UIBase*, engine::Transform* b) {
             b->SetLocalScale({0, 0, 1});
         },
         "is not drawn yet"},
        {"faded out",
         [](UIBase*, engine::Transform* b) {
             b->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0;
         },
         "is not drawn (faded out)"},
        {"not interactable",
         [](UIBase*, engine::Transform* b) {
             b->gameObject()->GetComponent<engine::Button>()->SetInteractable(false);
         },
         "is not interactable"},
        {"letting taps through",
         [](UIBase*, engine::Transform* b) {
             // The Button itself stays enabled here, yet the reason is the same as for a disabled
             // one.
             b->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
         },
         "is not interactable"},
        {"under a graphic drawn above it",
         [](UIBase* v, engine::Transform*) {
             // Added under root beside the panel, with anchors from corner to corner and no extra
             // size, so that it spans the whole root.
             auto* cover = engine::GameObject::Create("cover", v->FindChild("root"),
                                                      std::make_unique<engine::RectTransform>());
             auto* r = static_cast<engine::RectTransform*>(cover->transform());
             r->SetAnchorMin({0, 0});
             r->SetAnchorMax({1, 1});
             r->SetSizeDelta({0, 0});
             // A plain image without a button or listener is enough to cover what lies beneath.
             cover->AddComponent<engine::Image>();
         },
         "is covered by"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit->OpenSync<UITestSceneView>();
        kit->OpenSync<UITestPopup2>();
        Frames(20);
        engine::Vec2 p;
        std::string error;
        // Resolving first shows that the failure below comes from the change and not from the
        // path.
        ASSERT_TRUE(engine::ScriptTargets::Resolve(target, p, error)) << error;
        UIBase* view = kit->GetUI<UITestPopup2>();
        c.change(view, view->FindChild("root/panel/card/btn_close"));
        Frames(1);
        EXPECT_FALSE(engine::ScriptTargets::Resolve(target, p, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find(target), std::string::npos) << error;
        // Destroys the changed popup, so the next case starts with an unchanged one.
        kit->CloseAll();
        Frames(1);
    }
}

TEST_F(UIHarnessHooksTest, TheDumpListsTheWidgetsOfEveryShownViewAndTheStoredSettings) {
    kit->OpenSync<UITestSceneView>();
    kit->OpenSync<UITestPopup>();
    kit->OpenSync<UITestPopup2>();
    Frames(20);
    kit->GetUI<UITestPopup2>()
        ->FindChildComponent<engine::Button>("root/panel/card/btn_close")
        ->SetInteractable(false);
    engine::PrefsStore::SetInt("dump.count", 3);
    engine::PrefsStore::SetString("dump.name", "kit");
    nlohmann::json dump = engine::StateDump::Build();
    nlohmann::json ui = dump["ui"];
    ASSERT_EQ(ui.size(), 2u) << "the hidden popup is left out: " << ui.dump();
    EXPECT_EQ(ui[0]["view"], "UITestSceneView");
    EXPECT_EQ(ui[1]["view"], "UITestPopup2");
    // Stays null if no widget has the path, which the assertion after the loop reports.
    nlohmann::json close;
    for (const auto& w : ui[1]["widgets"])
        if (w["path"] == "root/panel/card/btn_close") close = w;
    ASSERT_FALSE(close.is_null()) << ui[1].dump();
    EXPECT_EQ(close["kind"], "button");
    EXPECT_EQ(close["active"], true);
    // Disabling a button leaves it active; the dump keeps the two states apart.
    EXPECT_EQ(close["interactable"], false);
    // 120 design pixels square at a quarter scale, centred where the tap target lies.
    ASSERT_EQ(close["rect"].size(), 4u);
    // The rect holds left, top, width and height in script points, so left plus half the width is
    // the centre: about 187.5 + 15 = 202.5.
    EXPECT_NEAR(close["rect"][0].get<float>() + close["rect"][2].get<float>() / 2, 135 + 270 / 4.f, 1.f);
    EXPECT_NEAR(close["rect"][1].get<float>() + close["rect"][3].get<float>() / 2, 240 + (320 - 200) / 4.f,
                1.f);
    EXPECT_NEAR(close["rect"][2].get<float>(), 30, 1.f);
    // Stored values keep their type: the integer comes back as a number, the string as a string.
    EXPECT_EQ(dump["settings"]["dump.count"], 3);
    EXPECT_EQ(dump["settings"]["dump.name"], "kit");
}

} // namespace
