/*
 * Plays levels to a win and follows the success screen's queue: the picture pops, the chest bar
 * fills, a chest and a rate prompt that are due each hold the queue in turn, and the buttons come
 * last. The tests set the progress and the chest count before the win, because the win adds to
 * them and the screen shows the result. Later tests leave by Next, by Home or by a plain close,
 * and check which level loads and that the next level's download leaves no retry or handler
 * behind. Success() is looked up again after each wait, since it turns null when the screen has
 * gone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "delivery/DownloadTask.h"
#include "delivery/DownloadUtil.h"
#include "delivery/FileUtil.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/platform/Network.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/web/TestHttpServer.h"
#include "framework/ui/UIViewAttribute.h"
#include "game/screens/success/SuccessFixture.h"

using namespace engine;

namespace {

class LevelSuccessTest : public SuccessFixture {};

TEST_F(LevelSuccessTest, TheQueuePopsThePictureFillsTheBarThenShowsTheButtons) {
    StartAtHome(0);
    SetChest(2, 1); // 3 levels for this chest, 1 counted: the win makes it 2 of 3
    PlayAndWin();
    LevelSuccessView* view = Success();
    ASSERT_NE(view, nullptr);
    // Its first frame of the pop, down from the start scale.
    EXPECT_GT(ScaleX(view->scenePreviewWidget.Get()), 1.2f);
    // Strictly below the start scale means that the pop has already begun; above 1.2 means that it
    // has only just done so.
    EXPECT_LT(ScaleX(view->scenePreviewWidget.Get()), LevelSuccessView::PreviewStartScale);
    EXPECT_EQ(ScaleX(view->btn_next.Get()), 0.f) << "not tappable before the last step";
    EXPECT_EQ(ScaleX(view->sld_chest.Get()), 0.f);
    EXPECT_FALSE(view->obj_guang01->activeSelf());
    EXPECT_EQ(view->txt_slider_progress->text(), "1/3") << "one level short of the count";
    // The win has already been counted, but the bar starts at the earlier 1 of 3 so that it has a
    // step to fill.
    EXPECT_FLOAT_EQ(view->sld_chest->value(), 1.f / 3.f);
    EXPECT_TRUE(view->scenePreviewWidget->IsPreviewSuccess()) << "the passed level, still loaded";
    EXPECT_EQ(view->txt_btn_next->text(), "Next");
    EXPECT_TRUE(view->btn_home->gameObject()->activeSelf());

    Seconds(0.3f);
    EXPECT_EQ(ScaleX(view->scenePreviewWidget.Get()), 1.f);
    EXPECT_TRUE(view->obj_guang01->activeSelf()) << "the light comes after the pop";
    // 1.7 s after the first checks the bar is full to its new count, yet the queue has not logged
    // its end, so the buttons are still to come.
    Seconds(1.4f);
    EXPECT_EQ(view->txt_slider_progress->text(), "2/3");
    EXPECT_FLOAT_EQ(view->sld_chest->value(), 2.f / 3.f);
    EXPECT_FALSE(LoggedLine(LevelSuccessLogic::QueueDoneLog));
    ASSERT_TRUE(StepUntil([] { return ButtonsShown(); }, 120));
    EXPECT_TRUE(LoggedLine(LevelSuccessLogic::QueueDoneLog));
    EXPECT_EQ(Chest(), nullptr) << "no chest before its count";
    EXPECT_EQ(Count("openAsync", "RateView"), 0);
}

TEST_F(LevelSuccessTest, ItsFirstDrawnFrameIsAlreadyTheStartOfThePop) {
    StartAtHome(0);
    SetChest(2, 1);
    struct Drawn {
        std::string next, bar;
        float nextScale, barScale;
    };
    // Filled once, on the first render that finds the screen, and left alone after that.
    std::optional<Drawn> first;
    auto& engine = engine::Engine::Instance();
    // Samples in the render phase, so it sees the state as it is drawn. Checks made after
    // PlayAndWin returns could come too late for the first frame.
    const int render = engine.AddSystem(FramePhase::Render, [&] {
        LevelSuccessView* v = Success();
        if (!v || first) return;
        first = Drawn{v->txt_btn_next->text(), v->txt_slider_progress->text(), ScaleX(v->btn_next.Get()),
                      ScaleX(v->sld_chest.Get())};
    });
    PlayAndWin();
    // The engine is a singleton and outlives this test, while the lambda refers to local
    // variables, so the system has to be removed before they go out of scope.
    engine.RemoveSystem(render);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->next, "Next") << "no unlabelled button";
    EXPECT_EQ(first->bar, "1/3") << "no empty count";
    EXPECT_EQ(first->nextScale, 0.f) << "the buttons wait for their step";
    EXPECT_EQ(first->barScale, 0.f) << "the bar waits for its step";
}

// passedBefore is the count before the win, and before and after are the bar's texts at the start
// and end of its fill. Task 2 needs three levels and task 0 needs one.
struct BarCase {
    int taskIndex, passedBefore;
    const char* before;
    const char* after;
    bool chest;
};

class LevelSuccessBarTest : public SuccessFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LevelSuccessBarTest, TheBarStartsOneShortAndTheChestOpensOnceTheCountReachesTheTarget) {
    const BarCase c = GetParam();
    StartAtHome(0);
    SetChest(c.taskIndex, c.passedBefore);
    PlayAndWin();
    // With task 2 and two levels passed, the win makes three of three: the bar opens at 2/3, fills
    // to 3/3 and the chest follows. With one passed it ends at 2/3 and no chest comes.
    EXPECT_EQ(Success()->txt_slider_progress->text(), c.before);
    ASSERT_TRUE(StepUntil([c] { return Success()->txt_slider_progress->text() == c.after; }, 150));
    // Gives the queue a few frames to take its next step, so that a chest that should not open
    // would be seen as well.
    Frames(5);
    EXPECT_EQ(Chest() != nullptr, c.chest);
    if (!c.chest) return;
    const UIArgs& args = Chest()->Args();
    // Has to stop the test if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0].Get<std::vector<int>>(), (std::vector<int>{5, 8, 9, 10}));
    EXPECT_EQ(args[1].Get<int>(), 20);
    EXPECT_FALSE(ButtonsShown()) << "the chest holds the queue";
}

INSTANTIATE_TEST_SUITE_P(ChestCounts, LevelSuccessBarTest,
                         ::testing::Values(BarCase{2, 1, "1/3", "2/3", false},
                                           BarCase{2, 2, "2/3", "3/3", true},
                                           // above the target: still target - 1 before, full after
                                           BarCase{2, 5, "2/3", "3/3", true},
                                           BarCase{0, 0, "0/1", "1/1", true}));

TEST_F(LevelSuccessTest, WithTheChestAndTheRatePromptDueTheChestComesFirstThenTheRatePromptThenTheButtons) {
    StartAtHome(1); // the win makes level 2: the rate prompt is due
    SetChest(0, 0);
    PlayAndWin();
    ASSERT_TRUE(StepUntil([] { return ChestReady(); }, 400));
    // The chest is up and can be claimed, and the prompt has not even been asked for: the two
    // never overlap.
    EXPECT_EQ(Count("openAsync", "RateView"), 0);
    Chest()->btn_claim->onClick.Invoke();
    ASSERT_TRUE(StepUntil([this] { return Count("openAsync", "RateView") == 1; }, 200));
    EXPECT_EQ(Chest(), nullptr) << "the queue moves on after the popup has closed";
    // Nobody answers the prompt here, so this wait shows that the queue does not go on by itself
    // after some time.
    Seconds(2.f);
    EXPECT_FALSE(ButtonsShown()) << "the prompt holds the queue";
    // Sends the event by hand in place of an answer in the prompt. This event is what the queue
    // waits for.
    App::Event()->DispatchEvent(GameConst::Event_LevelSuccessView_PlayNextAction);
    ASSERT_TRUE(StepUntil([] { return ButtonsShown(); }, 120));
    EXPECT_EQ(Count("openAsync", "RateView"), 1);
}

TEST_F(LevelSuccessTest, ButtonsWaitingToPopInTakeNoTapsAndNextTakesOneAsSoonAsTheChestHasGone) {
    StartAtHome(0);
    SetChest(0, 0); // the win fills the first chest
    RateDone();
    int next = 0, home = 0;
    App::Event()->AddEvent(GameConst::Event_LevelSuccessView_NextBtnClick, EventDelegate<>([&] { ++next; }));
    App::Event()->AddEvent(GameConst::Event_LevelSuccessView_HomeBtnClick, EventDelegate<>([&] { ++home; }));
    PlayAndWin();
    auto centreOf = [](Component* c) {
        return RectTransformUtility::ScreenCenterOf(static_cast<RectTransform*>(c->transform()));
    };
    LevelSuccessView* view = Success();
    // The points are taken while the buttons are still hidden, and nextAt is used again at the
    // end, when no popup covers it.
    const Vec2 nextAt = centreOf(view->btn_next.Get());
    const Vec2 homeAt = centreOf(view->btn_home.Get());
    const Vec2 middle{Screen::width() / 2.f, Screen::height() / 2.f};
    // While the picture pops and the bar fills, taps on the screen and where the buttons will be.
    for (Vec2 at : {middle, nextAt, homeAt, Vec2{4, 4}}) {
        // Taps go in at a screen position, so hit testing decides what they reach. Invoking
        // onClick, as other tests do, would skip the very thing checked here.
        input->Tap(Time::frameCount, at);
        Frames(3);
    }
    EXPECT_EQ(next + home, 0) << "buttons at scale 0 cannot be pressed";
    EXPECT_EQ(ScaleX(view->btn_home.Get()), 0.f) << "nor does a press make them grow in early";
    EXPECT_EQ(ScaleX(view->btn_next.Get()), 0.f);

    ASSERT_TRUE(StepUntil([] { return Chest() != nullptr; }, 400));
    // The chest's own buttons wait at scale 0 while it opens: a tap there claims nothing yet.
    const int coins = PlayerData::Instance().coin;
    Frames(2);
    // The claim button exists before it has grown in. The unchanged coin count shows that this
    // early tap did not reach it, while the same tap after ChestReady pays out.
    input->Tap(Time::frameCount, centreOf(Chest()->btn_claim.Get()));
    Frames(3);
    EXPECT_EQ(PlayerData::Instance().coin, coins);
    ASSERT_TRUE(StepUntil([] { return ChestReady(); }, 400));
    input->Tap(Time::frameCount, centreOf(Chest()->btn_claim.Get()));
    ASSERT_TRUE(StepUntil([] { return Chest() == nullptr; }, 300));
    EXPECT_GT(PlayerData::Instance().coin, coins);
    // The player taps Next the moment the chest has gone, while it grows in.
    input->Tap(Time::frameCount, nextAt);
    // Only a few frames pass, and the test does not wait for ButtonsShown: Next must take a tap
    // while it is still growing.
    Frames(3);
    EXPECT_EQ(next, 1) << "Next takes the first tap";
    EXPECT_EQ(home, 0);
}

TEST_F(LevelSuccessTest, PopupsThatCannotOpenDoNotLeaveThePlayerWithoutButtons) {
    StartAtHome(1); // the chest and the rate prompt are both due; neither can open
    SetChest(0, 0);
    failingView = "RateView";
    // Copied by value before it is unregistered, because the copy is needed to register the view
    // again.
    const UIViewAttribute chest = *UIViewAttribute::Find<ChestRewardView>();
    UIViewAttribute::Unregister(typeid(ChestRewardView));
    PlayAndWin();
    // The result is kept and asserted only after the view is registered again. An ASSERT here
    // would leave the test early, and later tests in the process would have no chest popup.
    const bool shown = StepUntil([] { return ButtonsShown(); }, 400);
    UIViewAttribute::Register<ChestRewardView>(chest);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Logged("the chest popup did not open"));
    EXPECT_TRUE(Logged("the rate prompt did not open"));
    // The queue must reach its normal end even though both popups failed, not just show the
    // buttons.
    EXPECT_TRUE(LoggedLine(LevelSuccessLogic::QueueDoneLog));
}

TEST_F(LevelSuccessTest, NextUnloadsThePassedLevelAndLoadsTheNextPackagedOne) {
    StartAtHome(0);
    SetChest(2, 0);
    PlayAndWin();
    ASSERT_TRUE(StepUntil([] { return ButtonsShown(); }, 400));
    // Level records are numbered from 0: the player started at 0 and the win moved on to 1.
    auto next = MainLevelDBJsonConfig::Instance().GetLevelData(1);
    // Drops the calls made up to the win, so the counts and the order below belong to the Next tap
    // alone.
    viewCalls.clear();
    Success()->btn_next->onClick.Invoke();
    Success()->btn_next->onClick.Invoke(); // a second tap while the first one runs does nothing
    ASSERT_TRUE(StepUntil([] { return Success() == nullptr; }, 300));
    auto& controller = RadaVevLevelController::Instance();
    EXPECT_EQ(controller.LevelId(), next->id);
    EXPECT_NE(controller.Model(), nullptr) << "loaded for play";
    // A count of one also shows that the second tap started no second load.
    EXPECT_EQ(Count("openAsync", "RadaVevLevelView"), 1);
    EXPECT_EQ(Count("open", "LoadingView"), 1) << "the next level loads behind the loading screen";
    EXPECT_EQ(Calls("close").front(), "RadaVevLevelView") << "the passed level's screen goes first";
    EXPECT_FALSE(Shown(typeid(HomeView)));
}

TEST_F(LevelSuccessTest, HomeUnloadsTheLevelAndOpensTheHomeScreenWithTheNextLevel) {
    StartAtHome(0);
    SetChest(2, 0);
    PlayAndWin();
    ASSERT_TRUE(StepUntil([] { return ButtonsShown(); }, 400));
    Success()->btn_home->onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return Success() == nullptr && Shown(typeid(HomeView)); }, 300));
    HomeView* home = App::UI()->GetUI<HomeView>();
    // The label is one higher than the record index, so record 1 reads "Level 2".
    EXPECT_EQ(home->MainFragment()->_txtLevel->text(), "Level 2");
    auto next = MainLevelDBJsonConfig::Instance().GetLevelData(1);
    EXPECT_TRUE(
        StepUntil([&] { return RadaVevLevelController::Instance().HasPreviewLoadLevel(next->id); }, 200))
        << "home previews the next level";
    // The call list is not cleared in this test, so it also holds the close from the win.
    EXPECT_EQ(Count("close", "RadaVevLevelView"), 2) << "once on the win, once on the way home";
}

TEST_F(LevelSuccessTest, PastTheLastLevelNextReadsHomeAndGoesHome) {
    StartAtHome(7);
    ASSERT_EQ(MainLevelDBJsonConfig::Instance().GetLevelData(8), nullptr) << "7 is the last level";
    SetChest(2, 0);
    RateDone();
    // Replays level 0, because the stored progress and not the level played decides what comes
    // next: 7 moves on to 8, which has no record.
    PlayAndWin(0); // any level played, the win takes the player past the end
    LevelSuccessView* view = Success();
    EXPECT_EQ(view->txt_btn_next->text(), "Home");
    EXPECT_FALSE(view->btn_home->gameObject()->activeSelf());
    EXPECT_EQ(view->scenePreviewWidget->CurrentState(), ScenePreviewWidget::State::NoMoreLevel);
    // Waits on Next alone, since the Home button is hidden when there is no further level.
    ASSERT_TRUE(StepUntil([] { return Success() && ScaleX(Success()->btn_next.Get()) == 1.f; }, 400));
    Success()->btn_next->onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return Success() == nullptr && Shown(typeid(HomeView)); }, 300));
    EXPECT_EQ(App::UI()->GetUI<HomeView>()->MainFragment()->_txtLevel->text(), "Coming soon");
}

TEST_F(LevelSuccessTest, TheNextLevelsDownloadIsRetriedWhileTheScreenLivesAndEndsWithIt) {
    // Reachable, so the retry comes after 2 s whatever this machine's network.
    engine::Network::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The destructor puts the real network state back however the test ends, even when an ASSERT
    // leaves it early.
    struct Unpin {
        ~Unpin() { engine::Network::SetReachabilityOverride(std::nullopt); }
    } unpin;
    StartAtHome(1); // the next level, 2, comes from the CDN, which does not answer here
    SetChest(2, 0);
    RateDone();
    const std::string failed =
        "DownloadTask MainLevelBundle-" + MainLevelDBJsonConfig::Instance().GetLevelData(2)->id + " failed";
    // Counts the log lines that report this level's download as failed, one for each attempt.
    auto failures = [&] {
        int n = 0;
        for (auto& l : logLines)
            n += l.find(failed) != std::string::npos;
        return n;
    };
    PlayAndWin();
    // Failures logged during the play are dropped, so the two expected below must happen while the
    // success screen is up. With 2 s between tries, 5 s leaves room for both.
    logLines.clear();
    Seconds(5.f);
    EXPECT_GE(failures(), 2) << "a failed download is tried again while the screen lives";
    // Closed by the kit (the home page would download the same level on its own).
    App::UI()->Close<LevelSuccessView>();
    // An attempt already running at the close may still fail and log it, so the count is taken a
    // second later and not at once.
    Seconds(1.f);
    const int atClose = failures();
    // Three times the 2 s retry delay, so a retry that was still scheduled would have shown
    // itself.
    Seconds(6.f);
    EXPECT_EQ(failures(), atClose) << "no retry outlives the screen";
}

TEST_F(LevelSuccessTest, ADownloadStillRunningWhenTheScreenGoesKeepsNoneOfItsHandlers) {
    StartAtHome(1);
    SetChest(2, 0);
    RateDone();
    PlayAndWin();
    auto task = SuccessLogic()->CurrentLevelDownloadTask();
    ASSERT_NE(task, nullptr);
    // The task has to be unfinished here, as the test is about closing the screen in the middle of
    // a download.
    ASSERT_TRUE(task->State() == TaskState::Wait || task->State() == TaskState::Downloading);
    const size_t success = task->SuccessHandlerCount(), fail = task->FailHandlerCount();
    App::UI()->Close<LevelSuccessView>();
    // Others may listen to the same task, so the counts need not fall to zero: the screen takes
    // away one handler of each kind, its own.
    EXPECT_EQ(task->SuccessHandlerCount(), success - 1);
    EXPECT_EQ(task->FailHandlerCount(), fail - 1);
    Seconds(4.f); // the download fails: nothing of the closed screen runs
    EXPECT_EQ(Success(), nullptr);
}

TEST_F(LevelSuccessTest, NextWhileTheDownloadIsOnItsWayWaitsInTheProgressPopupThenLoadsTheLevel) {
    // Serves the built files over local HTTP. As a local variable it stays up until the test ends,
    // which covers the whole download.
    vt_test::TestHttpServer cdn(std::string(VT_BINARY_DIR) + "/cdn");
    ASSERT_TRUE(cdn.ok());
    StartAtHome(1);
    SetChest(2, 0);
    RateDone();
    PlayAndWin();
    ASSERT_TRUE(StepUntil([] { return ButtonsShown(); }, 400));
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(2);
    ASSERT_FALSE(FileUtil::Exists(record->GetDownloadAssetPath())) << "the first try went nowhere";
    // Set only after the win, so the first download had nowhere to go and the one behind the Next
    // tap reaches the server.
    AppConfig::Set("cdn.origin", cdn.Url(""));
    Success()->btn_next->onClick.Invoke();
    ASSERT_TRUE(Shown(typeid(DownloadProgressTipView)));
    auto task = SuccessLogic()->CurrentLevelDownloadTask();
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->State() == TaskState::Wait || task->State() == TaskState::Downloading)
        << "the popup watches a download that is on its way";
    // Waits for the level itself to load without another tap: the finished download has to carry
    // on with what Next began.
    ASSERT_TRUE(StepUntilServed([&] { return RadaVevLevelController::Instance().LevelId() == record->id; }))
        << "downloaded, then Next again loads it";
    EXPECT_TRUE(FileUtil::Exists(record->GetDownloadAssetPath()));
    ASSERT_TRUE(StepUntil([] { return Success() == nullptr; }, 120));
    // The popup must be gone as well, or it would stay on top of the level that has just loaded.
    EXPECT_FALSE(Shown(typeid(DownloadProgressTipView)));
}

} // namespace
