/*
 * Checks the plain data behind views (layers, registration, arguments) and then how one view
 * behaves from open to destruction. The view tests open it through the fixture's kit, step the
 * engine with Frames and compare the journal, the captured log or the transforms with what is
 * expected. The start step runs in the first frame after an open, so animation and subscription
 * checks advance at least that frame first. Frame counts rest on 60 frames a second and 0.2 second
 * animations: after an open, Frames(15) covers the start frame, 12 animation frames and two to
 * spare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/SafeAreaSizer.h"
#include "tests/framework/ui/UIKitFixture.h"

using namespace uitest;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Gives the position of the first exact match, or -1 when the line is absent. Since -1 is below
// every real index, an order check between two results says something only once the earlier line
// is known to be there.
int IndexIn(const std::vector<std::string>& lines, const std::string& line) {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

TEST(UILayerTest, LayersAreTheSortingLayersAboveDefaultInOrder) {
    const auto& names = engine::SortingLayers::Names();
    ASSERT_EQ(names.size(), 7u);
    // A layer's enum value plus one is both the index and the value of its sorting layer, because
    // slot 0 is taken by the layer below them all. Inserting a sorting layer in between, or
    // reordering the enum, breaks that mapping.
    for (int i = 0; i <= static_cast<int>(UILayer::NotifyLayer); ++i) {
        const char* n = UILayerName(static_cast<UILayer>(i));
        EXPECT_EQ(names[i + 1], n);
        EXPECT_EQ(engine::SortingLayers::ValueOf(n), i + 1);
    }
    EXPECT_STREQ(UIKit::GetSortingLayerName(UILayer::PopupLayer), "PopupLayer");
}

TEST(UIViewAttributeTest, ViewsRegisterTheirLayerTemplateAndHideFlag) {
    EXPECT_EQ(UIViewAttribute::PathFor("HomeView"),
              "Assets/VantorelleGame/Bundles/Prefab/Views/HomeView.prefab");
    const UIViewAttribute* a = UIViewAttribute::Find<UITestKeptPopup>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->uiLayer, UILayer::PopupLayer);
    EXPECT_EQ(a->path, "Assets/VantorelleGame/Bundles/Prefab/Views/UITestKeptPopup.prefab");
    EXPECT_TRUE(a->hideWhenRemove);
    EXPECT_FALSE(UIViewAttribute::Find<UITestPopup>()->hideWhenRemove);
    EXPECT_EQ(UIViewAttribute::Find<UITestUnregisteredView>(), nullptr);
    LogCapture log;
    // A refused registration must leave no trace: it returns false, logs an error about the
    // template path, and Find still gives null. The kit's test for unknown views needs this type
    // to stay unregistered.
    EXPECT_FALSE(
        UIViewAttribute::Register<UITestUnregisteredView>(UIViewAttribute(UILayer::TopLayer, "", false)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "template path"));
    EXPECT_EQ(UIViewAttribute::Find<UITestUnregisteredView>(), nullptr);
}

TEST(UIArgTest, ArgumentsKeepTheirValuesAndPrintAsTheLogShows) {
    // The text is what stands between the braces of the parameter log line. A bool prints
    // capitalised, an argument without a value prints as nothing, so the line shows {}, and a
    // vector prints as a bracketed list.
    struct Case {
        UIArg arg;
        std::string text;
    } cases[] = {
        {UIArg(3), "3"},
        {UIArg(0.5f), "0.5"},
        {UIArg(true), "True"},
        {UIArg("a"), "a"},
        {UIArg(std::string("coins")), "coins"},
        {UIArg(), ""},
        {UIArg(nullptr), ""},
        {UIArg(std::vector<int>{1, 2, 5}), "[1, 2, 5]"},
        {UIArg(int64_t{1234567890123}), "1234567890123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.arg.ToString(), c.text);
    UIArg n(3);
    EXPECT_TRUE(n.Is<int>());
    EXPECT_EQ(n.Get<int>(), 3);
    // Get converts between numbers, so the stored int 3 reads as 3.f. When the value cannot be
    // read as the requested type, the fallback comes back: "x" read as an int with fallback 7
    // gives 7.
    EXPECT_FLOAT_EQ(n.Get<float>(), 3.f);
    EXPECT_EQ(UIArg("x").Get<int>(7), 7);
    EXPECT_EQ(UIArg().Get<std::string>("none"), "none");
    ASSERT_NE(UIArg(std::vector<int>{4}).TryGet<std::vector<int>>(), nullptr);
    // Unlike Get, TryGet does not convert: a vector of int is not handed out as a vector of float.
    // Both pointers are compared within their own statement, because the temporary argument is
    // gone after it.
    EXPECT_EQ(UIArg(std::vector<int>{4}).TryGet<std::vector<float>>(), nullptr);
    struct Spot {
        float x, y;
    };
    // A type without a text form of its own still prints something that names it. Only the name is
    // searched for, so the rest of the text is free to change.
    EXPECT_NE(UIArg(Spot{1, 2}).ToString().find("Spot"), std::string::npos);
}

// Adds nothing to the fixture; TEST_F takes the suite name from the class, so these tests get a
// suite of their own.
class UIBaseTest : public UIKitFixture {};

TEST_F(UIBaseTest, ParametersAreLoggedKeptAndReplaced) {
    UIBase* v = kit->OpenSync<UITestSceneView>();
    // The capture starts after the open because opening a view writes a parameter line too, and
    // exactly three lines are expected below.
    LogCapture log;
    v->SetParams(false, {3, "a"});
    v->SetParams(false, {UIArg(), 2.5});
    // An empty list still writes the bare log line but does not replace the arguments: the two
    // from the call before remain, so Args()[1] is still 2.5.
    v->SetParams(false, {});
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "更新 界面参数 {3} {a}");
    EXPECT_EQ(lines[1].text, "更新 界面参数 {} {2.5}");
    EXPECT_EQ(lines[2].text, "更新 界面参数");
    EXPECT_EQ(lines[2].level, LogLevel::Log);
    ASSERT_EQ(v->Args().size(), 2u);
    EXPECT_DOUBLE_EQ(v->Args()[1].Get<double>(), 2.5);
    Journal().clear();
    // The first parameter decides whether the view is refreshed: with true OnRefresh runs even for
    // an empty list, while the three calls above with false only store and log.
    v->SetParams(true, {});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"UITestSceneView.OnRefresh"}));
}

TEST_F(UIBaseTest, ChildLookupFindsInactiveChildrenAndReportsMissingOnes) {
    UIBase* v = kit->OpenSync<UITestPopup>();
    engine::Transform* close = v->FindChild("root/panel/card/btn_close");
    ASSERT_NE(close, nullptr);
    // From here on the button is inactive, and the lookups by full path, by relative path and by
    // component must all still find it.
    close->gameObject()->SetActive(false);
    EXPECT_EQ(v->FindChild("root/panel/card/btn_close"), close);
    EXPECT_EQ(UIBase::FindChild(v->FindChild("root/panel"), "card/btn_close"), close);
    EXPECT_EQ(v->FindChild("root/nothing"), nullptr);
    EXPECT_NE(v->FindChildComponent<engine::Image>("root/panel/card/btn_close"), nullptr);
    EXPECT_EQ(v->FindChildComponent<engine::Canvas>("root/panel/card/btn_close"), nullptr);
    // Only the lookup below has to report an error: the child itself is missing, and the message
    // must carry the path that was asked for.
    LogCapture log;
    EXPECT_EQ(v->FindChildComponent<engine::Image>("root/nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "root/nothing"));
}

TEST_F(UIBaseTest, TheStartStepFitsRootToTheSafeAreaOnce) {
    // The insets are set before the view opens, so that the sizer added in the start step finds
    // them.
    engine::AppConfig::Set("safeArea", nlohmann::json{{"top", 90}, {"bottom", 40}});
    UIBase* v = kit->OpenSync<UITestTopView>();
    auto* bar = dynamic_cast<engine::RectTransform*>(v->FindChild("root/bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(v->FindChild("root")->gameObject()->GetComponent<SafeAreaSizer>(), nullptr);
    Frames(1);
    EXPECT_NE(v->FindChild("root")->gameObject()->GetComponent<SafeAreaSizer>(), nullptr);
    // The sizer sits on root, but the insets show on its child bar: the top inset of 90 becomes
    // offsetMax.y = -90 and the bottom inset of 40 becomes offsetMin.y = 40.
    EXPECT_FLOAT_EQ(bar->offsetMax().y, -90.f);
    EXPECT_FLOAT_EQ(bar->offsetMin().y, 40.f);
    // A root that carries its own sizer gets no second one.
    UIBase* own = kit->OpenSync<UITestSceneView3>();
    Frames(1);
    EXPECT_EQ(own->FindChild("root")->gameObject()->GetComponents<SafeAreaSizer>().size(), 1u);
}

TEST_F(UIBaseTest, PopupScalesInFrom08To1OverAFifthOfASecondWithOvershoot) {
    auto* p = kit->OpenSync<UITestPopup>();
    engine::Transform* root = p->root();
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->localScale().x, 1.f); // the animation starts with the start step
    Frames(1);
    std::vector<float> scales;
    int openedAt = -1;
    for (int f = 0; f < 20; ++f) {
        scales.push_back(root->localScale().x);
        // The journal is read before the frame is advanced, so at index f the popup has run f + 1
        // frames since it opened, the start frame included. Only the first frame in which the
        // entry appears is kept.
        if (openedAt < 0 && !JournalOf("UITestPopup.OnOpenAnim").empty()) openedAt = f;
        Frames(1);
    }
    // One frame (1/12 of the animation) in: 0.8 + 0.2 * outBack(1/12), so it started from 0.8.
    const float c1 = 1.70158f, c3 = c1 + 1.f, u = 1.f / 12.f - 1.f;
    // With u = -11/12 the bracket comes to about 0.349, so the expected scale is about 0.870. A
    // linear animation would give 0.817 here, which is far outside the tolerance.
    EXPECT_NEAR(scales.front(), 0.8f + 0.2f * (1.f + c3 * u * u * u + c1 * u * u), 1e-3f);
    // The curve peaks at about 1.1, which makes the largest scale about 0.8 + 0.2 * 1.1 = 1.02;
    // the limit of 1.01 leaves room for the frames missing the exact peak.
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.01f); // out-back overshoots
    EXPECT_FLOAT_EQ(root->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(root->localScale().y, 1.f);
    // 0.2 s at 60 frames a second: done after 12 frames, give or take the frame it started in.
    EXPECT_GE(openedAt, 11);
    EXPECT_LE(openedAt, 13);
    EXPECT_EQ(JournalOf("UITestPopup.OnOpenAnim").size(), 1u);

    Journal().clear();
    kit->Close<UITestPopup>();
    scales.clear();
    // Eleven frames stay inside the close animation, so the view and its root still exist and can
    // be read. After the three further frames below the view is gone and root must not be touched.
    for (int f = 0; f < 11; ++f) {
        Frames(1);
        scales.push_back(root->localScale().x);
    }
    EXPECT_TRUE(JournalOf("UITestPopup.OnCloseAnim").empty());
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.f); // in-back first pulls back
    Frames(3);
    EXPECT_EQ(JournalOf("UITestPopup.OnCloseAnim").size(), 1u);
    EXPECT_EQ(kit->GetUI<UITestPopup>(), nullptr);
}

TEST_F(UIBaseTest, ClosingAPopupDuringItsOpenAnimationFinishesTheOpenFirst) {
    kit->OpenSync<UITestPopup>();
    // One start frame and three animation frames: the popup is in the middle of opening when it is
    // closed.
    Frames(4);
    EXPECT_TRUE(JournalOf("UITestPopup.OnOpenAnim").empty());
    kit->Close<UITestPopup>();
    // No frame has run since Close, so the open must have been finished inside that call, and once
    // only.
    EXPECT_EQ(JournalOf("UITestPopup.OnOpenAnim").size(), 1u);
    Frames(20);
    auto j = JournalOf("UITestPopup.");
    int open = IndexIn(j, "UITestPopup.OnOpenAnim");
    int close = IndexIn(j, "UITestPopup.OnCloseAnim");
    int destroy = IndexIn(j, "UITestPopup.OnDestroy");
    // If OnCloseAnim were missing, close would be -1 and the comparison with destroy would still
    // hold, so its presence is asserted first. OnOpenAnim was already counted above.
    ASSERT_NE(close, -1);
    EXPECT_LT(open, close);
    EXPECT_LT(close, destroy);
    // A popup's logic is never entered or exited by the framework.
    EXPECT_EQ(IndexIn(j, "UITestPopup.OnEnter"), -1);
    EXPECT_EQ(IndexIn(j, "UITestPopup.OnExit"), -1);
}

// Without a root there is nothing to scale. The open ends in the start frame, and Close runs
// OnCloseAnim and removes the view inside the call, with no frame in between.
TEST_F(UIBaseTest, APopupWithoutRootOpensAndClosesAtOnce) {
    kit->OpenSync<UITestRootlessPopup>();
    Frames(1);
    EXPECT_EQ(JournalOf("UITestRootlessPopup.OnOpenAnim").size(), 1u);
    kit->Close<UITestRootlessPopup>();
    EXPECT_EQ(JournalOf("UITestRootlessPopup.OnCloseAnim").size(), 1u);
    EXPECT_EQ(kit->GetUI<UITestRootlessPopup>(), nullptr);
}

TEST_F(UIBaseTest, ReopeningAPopupDuringItsCloseAnimationKeepsItOpen) {
    UIBase* p = kit->OpenSync<UITestPopup>();
    Frames(15);
    kit->Close<UITestPopup>();
    // Five frames into the close, so the open below meets a popup that is closing but still
    // registered.
    Frames(5);
    auto* popup = static_cast<UITestPopup*>(p);
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_EQ(kit->OpenSync<UITestPopup>(), p);
    EXPECT_FALSE(popup->IsClosing());
    // Far longer than the rest of the close animation: had the interrupted close kept running, its
    // end would have removed the popup by now.
    Frames(30);
    EXPECT_EQ(kit->GetUI<UITestPopup>(), p);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(popup->root()->localScale().x, 1.f);
    EXPECT_TRUE(JournalOf("UITestPopup.OnCloseAnim").empty());
    EXPECT_TRUE(JournalOf("UITestPopup.OnDestroy").empty());
    EXPECT_EQ(JournalOf("UITestPopup.OnRefresh").size(), 1u);
    // A later close closes it normally.
    kit->Close<UITestPopup>();
    Frames(15);
    EXPECT_EQ(kit->GetUI<UITestPopup>(), nullptr);
}

TEST_F(UIBaseTest, AKeptViewKeepsItsSubscriptionsWhileHidden) {
    // Runs once for a view that hides as soon as it is closed and once for a popup that first
    // plays its close animation.
    for (const char* name : {"UITestKeptView", "UITestKeptPopup"}) {
        Journal().clear();
        std::type_index type = std::string(name) == "UITestKeptView"
                                   ? std::type_index(typeid(UITestKeptView))
                                   : std::type_index(typeid(UITestKeptPopup));
        UIBase* v = kit->OpenSync(type);
        // The start step must have run before the close, since the subscriptions are made there.
        Frames(15);
        kit->Close(type);
        Frames(15);
        const std::string n = name;
        EXPECT_FALSE(v->gameObject()->activeSelf()) << n;
        EXPECT_EQ(kit->GetUI(type), v) << n;
        auto j = JournalOf(n + ".");
        EXPECT_NE(IndexIn(j, n + ".OnDisable"), -1) << n;
        EXPECT_EQ(IndexIn(j, n + ".OnExit"), -1) << n;
        EXPECT_EQ(IndexIn(j, n + ".OnDestroy"), -1) << n;
        Journal().clear();
        // The view is inactive at this point, yet both handlers must answer, in the order of
        // dispatch.
        App::Event()->DispatchEvent("Ping");
        App::Event()->DispatchEvent("ViewPing");
        EXPECT_EQ(JournalOf(n + "."), (std::vector<std::string>{n + ".Ping", n + ".ViewPing"})) << n;
        // Shown again: refreshed and enabled, not started again.
        Journal().clear();
        EXPECT_EQ(kit->OpenSync(type), v);
        Frames(1);
        EXPECT_EQ(JournalOf(n + "."), (std::vector<std::string>{n + ".OnRefresh", n + ".OnEnable"})) << n;
        // Hides the view again, so the next round opens its own view over an empty stack.
        kit->Close(type);
        Frames(15);
    }
}

TEST_F(UIBaseTest, AViewDestroyedByAnyPathDropsItsAndItsLogicsSubscriptions) {
    // The ways a view can go. RootDestroyed removes the objects without telling the kit, and
    // registration, stack, logic and subscriptions must be cleaned up all the same.
    enum class Path { Close, ClosePopup, CloseAll, RootDestroyed };
    for (Path path : {Path::Close, Path::ClosePopup, Path::CloseAll, Path::RootDestroyed}) {
        Journal().clear();
        bool popup = path == Path::ClosePopup;
        std::type_index type =
            popup ? std::type_index(typeid(UITestPopup)) : std::type_index(typeid(UITestSceneView));
        const std::string n = popup ? "UITestPopup" : "UITestSceneView";
        ASSERT_NE(kit->OpenSync(type), nullptr);
        Frames(15);
        // Exactly one subscriber shows that the view did subscribe, which gives the later count of
        // 0 its meaning, and that the rounds before left none behind.
        ASSERT_EQ(App::Event()->SubscriberCount("Ping"), 1);
        ASSERT_EQ(App::Event()->SubscriberCount("ViewPing"), 1);
        switch (path) {
        case Path::Close:
        case Path::ClosePopup:
            kit->Close(type);
            break;
        case Path::CloseAll:
            kit->CloseAll();
            break;
        case Path::RootDestroyed:
            engine::Object::Destroy(uiRoot);
            break;
        }
        // Gives the popup time to play its close animation and lets pending destroys take place.
        Frames(15);
        EXPECT_EQ(App::Event()->SubscriberCount("Ping"), 0) << n << static_cast<int>(path);
        EXPECT_EQ(App::Event()->SubscriberCount("ViewPing"), 0) << n << static_cast<int>(path);
        App::Event()->DispatchEvent("Ping");
        App::Event()->DispatchEvent("ViewPing");
        EXPECT_TRUE(JournalOf(n + ".Ping").empty());
        EXPECT_TRUE(JournalOf(n + ".ViewPing").empty());
        EXPECT_EQ(kit->GetUI(type), nullptr);
        EXPECT_TRUE(kit->Stack().empty());
        auto j = JournalOf(n + ".");
        // The framework sends no OnExit to a popup's logic, so the order is checked for the scene
        // view only.
        if (!popup) {
            EXPECT_LT(IndexIn(j, n + ".OnExit"), IndexIn(j, n + ".OnDestroy")) << static_cast<int>(path);
        }
        EXPECT_EQ(LogicOf(n), nullptr); // the view dropped its logic
        // Later opens look for a root again, so a fresh one takes the place of the destroyed one
        // in the fixture's member.
        if (path == Path::RootDestroyed) uiRoot = engine::TemplateLoader::Instantiate(UIRootAddress);
    }
}

} // namespace
