/*
 * Exercises the view manager behind kit: opening, reopening, hiding, sorting and closing views,
 * loads that fail or are cancelled, and the back key. The test views note their lifecycle steps as
 * "View.Step" lines in a shared journal, which is cleared before the part to be measured and then
 * compared by content, count or order. Opening builds a view, but its start step waits for a
 * frame, so the Frames calls decide what has happened by each check. Where the moment a load ends
 * matters, ManualLoader takes the place of the normal loader.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/ui/ReferenceResolution.h"
#include "framework/ui/SortingOrderHelper.h"
#include "tests/framework/ui/UIKitFixture.h"

using namespace uitest;
using engine::LogCapture;
using engine::LogLevel;

namespace {

std::type_index T(const std::type_info& t) {
    return std::type_index(t);
}

// A null view counts as not shown. Looks at the view's own active flag, not at its parents.
bool Shown(const UIBase* v) {
    return v && v->gameObject()->activeSelf();
}

// Gives the position of the first equal line, or -1 if there is none, so two results can be
// compared to check the order of steps.
int IndexIn(const std::vector<std::string>& lines, const std::string& line) {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

class UIKitTest : public UIKitFixture {};

TEST_F(UIKitTest, RootTemplateHoldsTheViewParentAndTheUICamera) {
    engine::Transform* root = kit->GetUIRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->Path(), "UIRoot/Root");
    engine::Camera* cam = kit->GetUICamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->Path(), "UIRoot/UICamera");
    auto* canvas = root->gameObject()->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.Get(), cam);
    // The camera draws only the UI and leaves what the level camera drew.
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth);
    EXPECT_NE(root->gameObject()->GetComponent<ReferenceResolution>(), nullptr);
    EXPECT_NE(root->gameObject()->GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_NE(engine::EventSystem::current(), nullptr);

    // A root that went away (its scene unloaded) is looked up again.
    engine::Object::DestroyImmediate(uiRoot);
    // The kit must not hand out a pointer to the destroyed root or camera.
    EXPECT_EQ(kit->GetUIRoot(), nullptr);
    EXPECT_EQ(kit->GetUICamera(), nullptr);
    // Without a root the open throws, and it must also take back its "opening" mark: a mark left
    // behind would make later opens be refused as already in progress.
    EXPECT_THROW(kit->OpenSync<UITestSceneView>(), UIOpenError);
    EXPECT_FALSE(kit->IsOpening(T(typeid(UITestSceneView))));
    // The kit is not told about the new root; the next lookup has to find it.
    uiRoot = engine::TemplateLoader::Instantiate(UIRootAddress);
    EXPECT_NE(kit->GetUIRoot(), nullptr);
    EXPECT_NE(kit->OpenSync<UITestSceneView>(), nullptr);
}

TEST_F(UIKitTest, OpenSyncBuildsTheViewUnderTheRootInItsLayer) {
    LogCapture log;
    UIBase* view = kit->OpenSync<UITestPopup>({3, "a"});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform()->parent(), kit->GetUIRoot());
    EXPECT_EQ(view->Layer, UILayer::PopupLayer);
    EXPECT_EQ(view->Path, "Assets/VantorelleGame/Bundles/Prefab/Views/UITestPopup.prefab");
    // The tag under which the template is loaded and later released is the template's path.
    EXPECT_EQ(view->GetTag(), view->Path);
    EXPECT_FALSE(view->HideWhenRemove);
    auto* canvas = view->gameObject()->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // With its own sorting switched on, the view's canvas uses its own layer and order instead of
    // those of the root canvas.
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingLayerName(), "PopupLayer");
    EXPECT_NE(view->gameObject()->GetComponent<engine::GraphicRaycaster>(), nullptr);
    // The log line lists each argument in braces, in the order given to the open.
    EXPECT_TRUE(log.Contains(LogLevel::Log, "更新 界面参数 {3} {a}"));
    EXPECT_EQ(kit->GetUI<UITestPopup>(), view);
    EXPECT_EQ(kit->Stack(), (std::vector<std::type_index>{T(typeid(UITestPopup))}));
    // The logic was made from the open's arguments; nothing else ran before the first frame.
    ASSERT_NE(LogicOf("UITestPopup"), nullptr);
    EXPECT_EQ(LogicOf("UITestPopup")->createArgs.size(), 2u);
    // The journal holds the creation alone, because OnBeforeStart and what follows it need a
    // frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"UITestPopup.CreateLogic"}));
}

TEST_F(UIKitTest, AViewOpenedAnywhereInAFrameHasStartedWhenTheFrameIsDrawn) {
    // Opened by a tap (input), by a task continuation, by a tween's callback or late in the frame:
    // the frame's render never sees a view before its start step.
    auto& engine = engine::Engine::Instance();
    for (engine::FramePhase phase : {engine::FramePhase::PollEvents, engine::FramePhase::Tasks,
                                     engine::FramePhase::Tweens, engine::FramePhase::LateUpdate}) {
        SCOPED_TRACE(static_cast<int>(phase));
        bool opened = false;
        // The flag limits this to one open; a second call would reopen the view and refresh it in
        // the next frame.
        const int open = engine.AddSystem(phase, [&] {
            if (!opened) kit->OpenSync<UITestPopup>();
            opened = true;
        });
        std::vector<bool> started; // per drawn frame with the popup
        // Notes, for each drawn frame in which the popup is registered, whether its start step has
        // run.
        const int render = engine.AddSystem(engine::FramePhase::Render, [&] {
            if (UITestPopup* v = kit->GetUI<UITestPopup>()) started.push_back(v->HasStarted());
        });
        Frames(2);
        // Both systems refer to locals of this loop pass, so they have to go before the pass ends.
        engine.RemoveSystem(open);
        engine.RemoveSystem(render);
        // Two entries for two frames also prove that the popup was already there when its opening
        // frame was drawn.
        EXPECT_EQ(started, (std::vector<bool>{true, true}));
        EXPECT_EQ(JournalOf("UITestPopup.OnBeforeStart").size(), 1u) << "the start step runs once";
        kit->CloseAll();
        Journal().clear();
    }
}

TEST_F(UIKitTest, FullScreenViewEntersAndAnnouncesItselfOnItsFirstFrame) {
    std::vector<std::string> shown;
    // Subscribed before the open, so an announcement made too early, during the open itself, would
    // be caught by the check that follows it.
    App::Event()->AddEvent("OnUIViewShowAtTop",
                           EventDelegate<std::string>([&](std::string n) { shown.push_back(n); }));
    kit->OpenSync<UITestSceneView>();
    EXPECT_TRUE(shown.empty());
    Frames(1);
    // The dot at the end of the name keeps entries of views such as UITestSceneView2 out of the
    // list.
    EXPECT_EQ(JournalOf("UITestSceneView."),
              (std::vector<std::string>{"UITestSceneView.CreateLogic", "UITestSceneView.OnBeforeStart",
                                        "UITestSceneView.OnEnter"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"UITestSceneView"}));
    // Popups announce nothing and their logic gets no OnEnter.
    kit->OpenSync<UITestPopup>();
    Frames(1);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(IndexIn(Journal(), "UITestPopup.OnEnter"), -1);
    EXPECT_NE(IndexIn(Journal(), "UITestPopup.OnBeforeStart"), -1);
}

// Opens a view from inside a frame, then dispatches in the same frame.
class OpenThenPing : public engine::Behaviour {
    VT_COMPONENT(OpenThenPing)
public:
    OpenThenPing() = default;
    OpenThenPing(const OpenThenPing&) = default;
    // Opens and dispatches in a single Update, which leaves no room for the view's start step
    // between the two. Setting done first makes later frames do nothing.
    void Update() override {
        if (done) return;
        done = true;
        App::UI()->OpenSync<UITestSceneView2>();
        App::Event()->DispatchEvent("Ping");
    }
    bool done = false;
};

TEST_F(UIKitTest, SubscriptionsMadeInOnBeforeStartMissEventsOfTheOpeningFrame) {
    kit->OpenSync<UITestSceneView>();
    // The view exists but has not subscribed yet, so this event is lost to it and is not delivered
    // later.
    App::Event()->DispatchEvent("Ping");
    EXPECT_TRUE(JournalOf("UITestSceneView.Ping").empty());
    Frames(1);
    App::Event()->DispatchEvent("Ping");
    EXPECT_EQ(JournalOf("UITestSceneView.Ping").size(), 1u);

    // The same inside a frame: the start step comes later in the frame, before it is drawn, after
    // the event dispatched right after the open.
    Journal().clear();
    engine::GameObject::Create("opener")->AddComponent<OpenThenPing>();
    Frames(1); // the opener starts and updates in this frame
    ASSERT_NE(kit->GetUI<UITestSceneView2>(), nullptr);
    // Shows that the view did start in this frame; otherwise the missing Ping below would prove
    // nothing.
    EXPECT_NE(IndexIn(Journal(), "UITestSceneView2.OnBeforeStart"), -1);
    EXPECT_TRUE(JournalOf("UITestSceneView2.Ping").empty());
}

TEST_F(UIKitTest, ReopeningARegisteredViewRefreshesTheSameObjectOnTop) {
    UIBase* a = kit->OpenSync<UITestSceneView>({1});
    Frames(1);
    UIBase* b = kit->OpenSync<UITestSceneView2>();
    Frames(1);
    // Both views belong to the same layer, so the newer one hides the older.
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(Shown(b));
    Journal().clear();
    LogCapture log;
    // Reopening returns the same object, replaces its arguments and moves it from the bottom of
    // the stack to the top, which swaps the two views' visibility.
    EXPECT_EQ(kit->OpenSync<UITestSceneView>({7, "x"}), a);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "界面已经打开中，执行OnRefresh方法"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "更新 界面参数 {7} {x}"));
    EXPECT_EQ(kit->Stack(),
              (std::vector<std::type_index>{T(typeid(UITestSceneView2)), T(typeid(UITestSceneView))}));
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(b));
    ASSERT_EQ(a->Args().size(), 2u);
    EXPECT_EQ(a->Args()[0].Get<int>(), 7);
    // Two frames give a wrongly repeated start step time to appear in the journal.
    Frames(2);
    // Refreshed, shown again, and the start step did not run a second time.
    EXPECT_EQ(JournalOf("UITestSceneView."),
              (std::vector<std::string>{"UITestSceneView.OnRefresh", "UITestSceneView.OnEnable"}));

    // No arguments keep the previous ones; the log line is written all the same.
    log.Clear();
    EXPECT_EQ(kit->OpenSync<UITestSceneView>(), a);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "更新 界面参数"));
    // An open without arguments does not clear the stored ones, so "x" from the open before is
    // still there.
    EXPECT_EQ(a->Args()[1].Get<std::string>(), "x");
    EXPECT_EQ(CountUnder<UITestSceneView>(kit->GetUIRoot()), 1);
}

TEST_F(UIKitTest, AViewHiddenBeforeItsFirstFrameStartsWhenItIsShown) {
    kit->OpenSync<UITestSceneView>();
    kit->OpenSync<UITestSceneView2>(); // hides the first before it ever ran
    Frames(2);
    // Two frames passed without OnBeforeStart: a hidden view does not start, however many frames
    // run.
    EXPECT_EQ(JournalOf("UITestSceneView."),
              (std::vector<std::string>{"UITestSceneView.CreateLogic", "UITestSceneView.OnDisable"}));
    kit->Close<UITestSceneView2>();
    Frames(1);
    // Closing the view above refreshes and enables this one first, and the start step follows.
    // OnRefresh can therefore run before OnBeforeStart, and a view's logic must not count on the
    // start step having been done by then.
    EXPECT_EQ(JournalOf("UITestSceneView."),
              (std::vector<std::string>{"UITestSceneView.CreateLogic", "UITestSceneView.OnDisable",
                                        "UITestSceneView.OnRefresh", "UITestSceneView.OnEnable",
                                        "UITestSceneView.OnBeforeStart", "UITestSceneView.OnEnter"}));
}

TEST_F(UIKitTest, OpeningWhileTheTemplateLoadsGivesNoneAndOneView) {
    LogCapture log;
    engine::Task<UITestPopup*> first = kit->OpenAsync<UITestPopup>({"first"});
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_TRUE(kit->IsOpening(T(typeid(UITestPopup))));
    // A synchronous open does not wait for the running load or take it over; it is refused with
    // null.
    EXPECT_EQ(kit->OpenSync<UITestPopup>(), nullptr);
    engine::Task<UITestPopup*> second = kit->OpenAsync<UITestPopup>();
    // One line for the refused synchronous open and one for the refused asynchronous one.
    EXPECT_EQ(log.Count("界面正在打开中，无法重复打开"), 2);
    EXPECT_EQ(kit->GetUI<UITestPopup>(), nullptr); // loading is not registered
    Frames(2);
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_TRUE(second.IsCompleted());
    UITestPopup* view = first.GetResult();
    ASSERT_NE(view, nullptr);
    // A refused asynchronous open still completes, with null, so a caller awaiting it is not left
    // hanging.
    EXPECT_EQ(second.GetResult(), nullptr);
    EXPECT_EQ(kit->GetUI<UITestPopup>(), view);
    EXPECT_EQ(CountUnder<UITestPopup>(kit->GetUIRoot()), 1);
    // The view gets the arguments of the open that was accepted.
    EXPECT_EQ(view->Args()[0].Get<std::string>(), "first");
    EXPECT_FALSE(kit->IsOpening(T(typeid(UITestPopup))));
}

TEST_F(UIKitTest, UnknownViewsOpenNothingAndAMissingTemplateFailsTheOpen) {
    LogCapture log;
    // A view without a registration is logged and gives null, whereas a registered view whose
    // template is missing throws.
    EXPECT_EQ(kit->OpenSync<UITestUnregisteredView>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "找不到UI配置，无法打开"));
    // The failure reaches the caller, and the view is left unmarked: the next open tries again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The second round matters: if the first failure left the view marked as opening, this
        // open would return null instead of throwing and reach ADD_FAILURE.
        try {
            kit->OpenSync<UITestMissingView>();
            ADD_FAILURE() << "the open of a missing template returned " << attempt;
        } catch (const UIOpenError& e) {
            EXPECT_NE(std::string(e.what()).find("UITestMissingView.prefab"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(kit->IsOpening(T(typeid(UITestMissingView))));
    }
    auto t = kit->OpenAsync<UITestMissingView>();
    Frames(2);
    ASSERT_TRUE(t.IsCompleted());
    // The asynchronous open keeps its exception in the task and throws it when the result is asked
    // for.
    EXPECT_THROW(t.GetResult(), UIOpenError);
    EXPECT_FALSE(kit->IsOpening(T(typeid(UITestMissingView))));
    EXPECT_TRUE(kit->Stack().empty());
}

// Loads that finish when the test says so, and the tags released.
struct ManualLoader {
    // One entry per load, in the order the loads began. Entries are not removed, so an index keeps
    // naming the same load for the whole test.
    std::vector<std::pair<std::string, engine::TaskCompletionSource<UIKit::TemplatePtr>>> pending;
    std::vector<std::string> released;

    // Replaces the kit's loader with one that records the request and returns an unfinished task.
    // The functions hold this object's address, so it must stay in place while the kit can still
    // call them.
    void Install() {
        UIKit::Loader l;
        l.loadAsync = [this](std::string path, std::string tag) {
            pending.emplace_back(path, engine::TaskCompletionSource<UIKit::TemplatePtr>());
            return pending.back().second.GetTask();
        };
        l.release = [this](const std::string& tag) { released.push_back(tag); };
        UIKit::SetLoader(l);
    }
    // Ends load i with the real template, then runs one frame so that the waiting open can go on.
    // The load must have been requested before.
    void Finish(size_t i) {
        pending[i].second.TrySetResult(engine::AssetDatabase::LoadTemplate(pending[i].first));
        engine::Engine::Instance().Run(1);
    }
};

TEST_F(UIKitTest, ClosingAViewThatIsStillLoadingCancelsItsOpen) {
    ManualLoader loader;
    loader.Install();
    const std::string tag = UIViewAttribute::PathFor("UITestPopup");
    LogCapture log;
    auto first = kit->OpenAsync<UITestPopup>();
    // Closing removes the "opening" mark at once, although the load goes on. That is why the next
    // open is accepted instead of being refused.
    kit->Close<UITestPopup>();
    EXPECT_FALSE(kit->IsOpening(T(typeid(UITestPopup))));
    // Opened again before the first load ends: that open owns the tag now.
    auto second = kit->OpenAsync<UITestPopup>();
    // The new open starts a load of its own rather than joining the cancelled one.
    ASSERT_EQ(loader.pending.size(), 2u);
    // The cancelled load ends first. Its open yields null and must not release the tag, since the
    // second open shares it and still needs the template.
    loader.Finish(0);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.GetResult(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "界面打开失败，已经被关闭"));
    EXPECT_TRUE(loader.released.empty());
    loader.Finish(1);
    ASSERT_NE(second.GetResult(), nullptr);
    EXPECT_EQ(CountUnder<UITestPopup>(kit->GetUIRoot()), 1);

    // Closed for good while loading: nothing is shown and the tag goes.
    auto third = kit->OpenAsync<UITestSceneView>();
    kit->Close<UITestSceneView>();
    // Third load, hence index 2. Nobody has opened this view again, so now the tag is released,
    // exactly once.
    loader.Finish(2);
    EXPECT_EQ(third.GetResult(), nullptr);
    EXPECT_EQ(loader.released, (std::vector<std::string>{UIViewAttribute::PathFor("UITestSceneView")}));
    EXPECT_EQ(CountUnder<UITestSceneView>(kit->GetUIRoot()), 0);
    EXPECT_EQ(kit->Stack(), (std::vector<std::type_index>{T(typeid(UITestPopup))}));
    (void)tag;

    // CloseAll during a load has the same effect.
    loader.released.clear();
    auto fourth = kit->OpenAsync<UITestSceneView2>();
    kit->CloseAll();
    loader.Finish(3);
    EXPECT_EQ(fourth.GetResult(), nullptr);
    // Searched for rather than compared as a whole, because the popup opened above is also closed
    // by CloseAll and may release its own tag.
    EXPECT_NE(std::find(loader.released.begin(), loader.released.end(),
                        UIViewAttribute::PathFor("UITestSceneView2")),
              loader.released.end());
}

TEST_F(UIKitTest, AFailedLoadReachesTheCallerAndALaterOpenTriesAgain) {
    ManualLoader loader;
    loader.Install();
    LogCapture log;
    auto t = kit->OpenAsync<UITestPopup>();
    // Fails the load itself, unlike a missing template; the open has to wrap the error in a
    // UIOpenError.
    loader.pending[0].second.TrySetException(
        std::make_exception_ptr(std::runtime_error("bundle unreadable")));
    Frames(1);
    ASSERT_TRUE(t.IsCompleted());
    try {
        t.GetResult();
        ADD_FAILURE() << "the failed load reached nobody";
    } catch (const UIOpenError& e) {
        // The text of the original error must survive the wrapping, so the caller can tell what
        // went wrong.
        EXPECT_NE(std::string(e.what()).find("bundle unreadable"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(kit->IsOpening(T(typeid(UITestPopup))));
    auto again = kit->OpenAsync<UITestPopup>();
    // Index 1, because the retry asks the loader again instead of reusing the failed load.
    loader.Finish(1);
    EXPECT_NE(again.GetResult(), nullptr);
}

TEST_F(UIKitTest, ASecondPopupHidesTheFirstAndClosingItRefreshesWhatShowsAgain) {
    UIBase* scene = kit->OpenSync<UITestSceneView>();
    UIBase* p = kit->OpenSync<UITestPopup>();
    EXPECT_TRUE(Shown(scene));
    EXPECT_TRUE(Shown(p));
    UIBase* q = kit->OpenSync<UITestPopup2>();
    EXPECT_TRUE(Shown(scene));
    EXPECT_FALSE(Shown(p));
    EXPECT_TRUE(Shown(q));
    Frames(15);
    // Drops everything from opening, so the journal holds the steps of the close alone.
    Journal().clear();
    kit->Close<UITestPopup2>();
    EXPECT_NE(kit->GetUI<UITestPopup2>(), nullptr); // until its close animation ends
    Frames(15);
    EXPECT_EQ(kit->GetUI<UITestPopup2>(), nullptr);
    EXPECT_TRUE(Shown(p));
    EXPECT_TRUE(Shown(scene));
    std::vector<std::string> j = Journal();
    // Expected order: the closing popup's animation, then OnRefresh on the popup below, then its
    // OnEnable. The view is thus brought up to date before it appears.
    int refreshed = IndexIn(j, "UITestPopup.OnRefresh");
    ASSERT_NE(refreshed, -1);
    EXPECT_LT(refreshed, IndexIn(j, "UITestPopup.OnEnable"));
    // The scene view was visible all along and is refreshed as well: the sort after a close is not
    // limited to views that reappear.
    EXPECT_NE(IndexIn(j, "UITestSceneView.OnRefresh"), -1);
    EXPECT_LT(IndexIn(j, "UITestPopup2.OnCloseAnim"), refreshed);
}

TEST_F(UIKitTest, VisibilityFollowsTheStackAndTheLayers) {
    struct Case {
        const char* name;
        // Opened from the bottom of the stack upwards. In the second case the first popup stays
        // shown although another popup is opened later, because the top view lies between them;
        // directly on top of each other, the second popup would hide the first.
        std::vector<std::type_index> opens;
        std::vector<bool> shown; // per open, in the same order
    } cases[] = {
        {"popup below a scene view is hidden",
         {T(typeid(UITestPopup)), T(typeid(UITestSceneView))},
         {false, true}},
        {"a top view between two popups",
         {T(typeid(UITestPopup)), T(typeid(UITestTopView)), T(typeid(UITestPopup2))},
         {true, false, true}},
        {"same layer hides downwards",
         {T(typeid(UITestSceneView)), T(typeid(UITestSceneView2)), T(typeid(UITestSceneView3))},
         {false, false, true}},
        {"scene, top view, popup",
         {T(typeid(UITestSceneView)), T(typeid(UITestTopView)), T(typeid(UITestPopup))},
         {true, false, true}},
        {"middle view over a scene view",
         {T(typeid(UITestSceneView)), T(typeid(UITestKeptView)), T(typeid(UITestTopView))},
         {false, true, true}},
    };
    for (const auto& c : cases) {
        // Each case needs an empty stack; the frame lets the destroyed views of the case before go
        // away.
        kit->CloseAll();
        Frames(1);
        std::vector<UIBase*> views;
        for (auto type : c.opens)
            views.push_back(kit->OpenSync(type));
        // Checked after the last open, since each open can change the views beneath it. No frame
        // is needed: visibility is settled within the opens.
        for (size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ(Shown(views[i]), c.shown[i]) << c.name << " #" << i;
    }
}

TEST_F(UIKitTest, AKeptSceneViewReopenedAboveAPopupWaitsUntilThePopupCloses) {
    UIBase* home = kit->OpenSync<UITestKeptView>();
    Frames(1);
    // A kept view leaves the stack and is hidden, but stays registered, so the next open finds the
    // same object.
    kit->Close<UITestKeptView>();
    EXPECT_FALSE(Shown(home));
    EXPECT_TRUE(kit->Stack().empty());
    EXPECT_EQ(kit->GetUI<UITestKeptView>(), home);
    UIBase* p = kit->OpenSync<UITestPopup>();
    EXPECT_EQ(kit->OpenSync<UITestKeptView>(), home);
    EXPECT_FALSE(Shown(home)); // a lower layer above a higher one is left as it was
    EXPECT_FALSE(Shown(p));
    // The popup is already hidden but still goes through its close; the frames let that end, and
    // the following sort shows the kept view.
    kit->Close<UITestPopup>();
    Frames(15);
    EXPECT_TRUE(Shown(home));
}

TEST_F(UIKitTest, SortingOrdersStepBy200PerLayerAndReachNestedCanvases) {
    auto order = [](UIBase* v) { return v->gameObject()->GetComponent<engine::Canvas>()->sortingOrder; };
    UIBase* a = kit->OpenSync<UITestSceneView>();
    UIBase* b = kit->OpenSync<UITestSceneView2>();
    UIBase* c = kit->OpenSync<UITestSceneView3>();
    UIBase* p = kit->OpenSync<UITestPopup>();
    // The pass hands out 0, 200, 400 in stack order; each view canvas then adds the order it got at
    // its first sort (0, 200, 400), which its SortingOrderHelper remembers.
    EXPECT_EQ(order(a), 0);
    EXPECT_EQ(order(b), 200 + 200);
    EXPECT_EQ(order(c), 400 + 400);
    EXPECT_EQ(order(p), 0); // the first of its own layer
    ASSERT_NE(a->gameObject()->GetComponent<SortingOrderHelper>(), nullptr);
    EXPECT_EQ(c->gameObject()->GetComponent<SortingOrderHelper>()->OriginCanvasSortingOrder(), 400);

    // Nested canvases and particle renderers follow their view: its order plus their own.
    auto* overlay = a->FindChildComponent<engine::Canvas>("root/overlay");
    auto* sparkle = a->FindChildComponent<engine::ParticleSystem>("root/overlay/sparkle");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(sparkle, nullptr);
    // The view's order is 0 here, so the canvas and the particles show just their own 5 and 3.
    EXPECT_EQ(overlay->sortingOrder, 5);
    EXPECT_EQ(overlay->sortingLayerName(), "SceneLayer");
    EXPECT_EQ(sparkle->sortingOrder, 3);
    EXPECT_EQ(sparkle->sortingLayerName(), "SceneLayer");

    // Moved to the top: the pass gives it 400, plus its remembered 0.
    kit->OpenSync<UITestSceneView>();
    EXPECT_EQ(order(a), 400);
    EXPECT_EQ(overlay->sortingOrder, 405);
    // 400 + 3: the particles add their own order to the view's, not to the 405 of the canvas they
    // sit in.
    EXPECT_EQ(sparkle->sortingOrder, 403);
    EXPECT_EQ(order(b), 0 + 200);
    EXPECT_EQ(order(c), 200 + 400);
    // Layers stay apart through their sorting layers, whatever the orders.
    EXPECT_GT(p->gameObject()->GetComponent<engine::Canvas>()->sortingLayerID,
              a->gameObject()->GetComponent<engine::Canvas>()->sortingLayerID);
}

TEST_F(UIKitTest, ClosingAPopupTwiceDuringItsCloseAnimationClosesItOnce) {
    // Both kinds are tried, since one is destroyed at the end of its close and the other merely
    // hidden.
    for (bool kept : {false, true}) {
        kit->CloseAll();
        Frames(1);
        std::type_index type = kept ? T(typeid(UITestKeptPopup)) : T(typeid(UITestPopup));
        const std::string name = kept ? "UITestKeptPopup" : "UITestPopup";
        kit->OpenSync<UITestSceneView>();
        kit->OpenSync(type);
        Frames(15);
        Journal().clear();
        kit->Close(type);
        // Three frames in, the close animation is still running, so the second close meets a view
        // that is already closing.
        Frames(3);
        kit->Close(type);
        Frames(30);
        EXPECT_EQ(JournalOf(name + ".OnCloseAnim").size(), 1u) << name;
        // One destroy step, one re-sort: the scene view was refreshed once.
        EXPECT_EQ(JournalOf("UITestSceneView.OnRefresh").size(), 1u) << name;
        // Afterwards the kept popup is still registered and the other one is gone.
        EXPECT_EQ(kit->GetUI(type) != nullptr, kept) << name;
    }
}

TEST_F(UIKitTest, ClosingTheKeptPopupOverARunSortsOncePerClose) {
    kit->OpenSync<UITestSceneView>();
    for (int i = 0; i < 3; ++i) {
        UIBase* s = kit->OpenSync<UITestKeptPopup>();
        Frames(15);
        EXPECT_TRUE(Shown(s));
        kit->Close<UITestKeptPopup>();
        Frames(15);
        EXPECT_FALSE(Shown(s));
    }
    // Three rounds give three refreshes, one per close: opening the popup over the scene view does
    // not refresh it.
    EXPECT_EQ(JournalOf("UITestSceneView.OnRefresh").size(), 3u);
    EXPECT_EQ(JournalOf("UITestKeptPopup.OnCloseAnim").size(), 3u);
    // The same object serves all three rounds, so its logic is made once.
    EXPECT_EQ(JournalOf("UITestKeptPopup.CreateLogic").size(), 1u);
    EXPECT_EQ(CountUnder<UITestKeptPopup>(kit->GetUIRoot()), 1);
}

TEST_F(UIKitTest, CloseAllDestroysEveryViewAtOnce) {
    kit->OpenSync<UITestKeptView>();
    kit->Close<UITestKeptView>(); // kept and hidden
    kit->OpenSync<UITestSceneView>();
    kit->OpenSync<UITestPopup>();
    Frames(2);
    Journal().clear();
    const std::string tag = UIViewAttribute::PathFor("UITestPopup");
    kit->CloseAll();
    // The kit forgets its views during the call, while their objects are gone from the root after
    // the next frame.
    EXPECT_TRUE(kit->Stack().empty());
    EXPECT_EQ(kit->GetUI<UITestKeptView>(), nullptr);
    EXPECT_EQ(kit->GetTopActiveView(), nullptr);
    Frames(1);
    EXPECT_EQ(CountUnder<UIBase>(kit->GetUIRoot()), 0);
    EXPECT_TRUE(JournalOf("UITestPopup.OnCloseAnim").empty());   // no animation
    EXPECT_TRUE(JournalOf("UITestSceneView.OnRefresh").empty()); // no sort
    // The kept view was hidden and no longer in the stack, yet it must get its exit and destroy
    // steps too.
    EXPECT_NE(IndexIn(Journal(), "UITestKeptView.OnExit"), -1);
    EXPECT_NE(IndexIn(Journal(), "UITestKeptView.OnDestroy"), -1);
    (void)tag;
}

class BackKeyTest : public UIKitFixture {
protected:
    // The scripted source is added once the base fixture has set everything up, and is kept as a
    // member so that PressBack can feed it.
    void SetUp() override {
        UIKitFixture::SetUp();
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::AddSource(input);
    }
    // Scripts the Escape key, which stands for the back key, at the current frame; the press takes
    // effect while the two frames run.
    void PressBack() {
        input->Key(engine::Time::frameCount, engine::KeyCode::Escape);
        Frames(2);
    }
    std::shared_ptr<engine::ScriptedInputSource> input;
};

TEST_F(BackKeyTest, TheBackKeyReachesOnlyTheTopVisibleViewsLogic) {
    LogCapture log;
    PressBack(); // nothing open: nothing happens
    // The press is logged even when there is no view to receive it.
    EXPECT_TRUE(log.Contains(LogLevel::Log, "返回键被点击"));
    EXPECT_EQ(kit->GetTopActiveView(), nullptr);

    kit->OpenSync<UITestSceneView>();
    kit->OpenSync<UITestPopup>();
    kit->OpenSync<UITestKeptPopup>();
    // Its close animation has to end before the press; after that the popup beneath is shown again
    // and becomes the receiver.
    kit->Close<UITestKeptPopup>(); // closing, then kept hidden: no longer the top visible view
    Frames(15);
    Journal().clear();
    PressBack();
    // The kept popup is still registered but hidden, so it must be passed over in the search for
    // the top view.
    EXPECT_EQ(kit->GetTopActiveView(), kit->GetUI<UITestPopup>());
    EXPECT_EQ(JournalOf("UITestPopup.OnDeviceBack").size(), 1u);
    EXPECT_TRUE(JournalOf("UITestSceneView.OnDeviceBack").empty());
    EXPECT_TRUE(JournalOf("UITestKeptPopup.OnDeviceBack").empty());
    // The logic ignored it: nothing was closed.
    EXPECT_NE(kit->GetUI<UITestPopup>(), nullptr);
}

} // namespace
