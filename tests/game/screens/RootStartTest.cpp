/*
 * Runs the game's start-up from its root object and checks where a player ends up for a given set
 * of stored records. A test stores progress, calls StartRoot, then steps frames until the home
 * screen meets a condition or the frame budget runs out. ShownHome and Page give null until the
 * home page has entered, so the waiting lambdas can poll them from the first frame. What follows a
 * wait reads the page directly, and is valid only because the wait was asserted.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "delivery/DownloadUtil.h"
#include "engine/ui/Slider.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/support/GameRootFixture.h"
#include "game/services/FirebaseUtil.h"

using namespace engine;

namespace {

class RootStartTest : public GameRootFixture {
protected:
    HomeView* ShownHome() const {
        HomeView* home = App::UI()->GetUI<HomeView>();
        // Shown and past its start step (the page has entered).
        if (!home || !home->gameObject()->activeInHierarchy() || !home->MainFragment()) return nullptr;
        // The fragment can exist before its page has entered; a parent view being set is what
        // tells the two apart.
        return home->MainFragment()->ParentView() ? home : nullptr;
    }
    // Null whenever ShownHome is, so a lambda that polls it must test it before reading a field.
    MainLogicFragmentView* Page() const {
        HomeView* home = ShownHome();
        return home ? home->MainFragment() : nullptr;
    }
    // At 60 frames a second the 2 s take 120 frames, which leaves 30 for the home screen to open.
    static constexpr int AfterSplash = 150; // the splash's 2 s and a little
};

TEST_F(RootStartTest, AReturningPlayerGetsTheSplashThenTheHomeScreenWithTheLevelPreviewed) {
    StoreProgress(1, true);
    ASSERT_NE(StartRoot(), nullptr);
    Frames(60);
    EXPECT_FALSE(SplashGone());
    EXPECT_EQ(ShownHome(), nullptr) << "the splash covers the first two seconds";
    // Sixty frames are one second, half the splash's time, so the bar must be under way but not
    // yet at its 0.9 stop.
    float mid = SplashView::Instance()->sliderProgress->value();
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 0.9f);

    ASSERT_TRUE(StepUntil([this] { return ShownHome() && SplashGone(); }, AfterSplash));
    EXPECT_EQ(PlayerData::Instance().b_level, 1);
    auto& controller = RadaVevLevelController::Instance();
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(1);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(controller.HasPreviewLoadLevel(record->id)) << "previewed before the home screen opened";
    ASSERT_TRUE(StepUntil([this] { return Page() && Page()->_scenePreviewWidget->IsPreviewSuccess(); }, 30));
    EXPECT_NE(Page()->_scenePreviewWidget->Picture(), nullptr);
    // The stored level counts from zero and the label from one: b_level 1 reads "Level 2", b_level
    // 0 reads "Level 1".
    EXPECT_EQ(Page()->_txtLevel->text(), "Level 2");
    EXPECT_EQ(App::UI()->Stack().size(), 1u);
}

TEST_F(RootStartTest, LevelZeroWithTheTutorialDoneCountsAsReturning) {
    // At level 0 the tutorial flag decides: true leads to the home screen, while 0 with false
    // takes the new-player branch, as in the last test here.
    StoreProgress(0, true);
    StartRoot();
    ASSERT_TRUE(StepUntil([this] { return ShownHome() != nullptr; }, AfterSplash));
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(0);
    EXPECT_TRUE(RadaVevLevelController::Instance().IsPreviewingLevel(record->id));
    EXPECT_EQ(Page()->_txtLevel->text(), "Level 1");
}

TEST_F(RootStartTest, AFailingStartUpStepNeverCostsThePlayersRecords) {
    StoreProgress(1, false);
    // Replaced before StartRoot, because start-up is what calls it.
    Root::SROptionsCheatInit = [] { throw std::runtime_error("debug panel broken"); };
    StartRoot();
    Frames(1);
    EXPECT_EQ(PlayerData::Instance().b_level, 1) << "records load whatever a service step does";
    EXPECT_TRUE(MainLevelDBJsonConfig::HasInstance());
    ASSERT_TRUE(StepUntil([this] { return ShownHome() != nullptr; }, AfterSplash))
        << "a returning player is never taken for a new one";
}

TEST_F(RootStartTest, APlayerPastTheLastLevelSeesComingSoonAndPlayOnlyToasts) {
    StoreProgress(99, true);
    StartRoot();
    ASSERT_TRUE(StepUntil([this] { return ShownHome() && SplashGone(); }, AfterSplash));
    MainLogicFragmentView* page = Page();
    EXPECT_EQ(page->_txtLevel->text(), "Coming soon");
    EXPECT_EQ(page->_scenePreviewWidget->CurrentState(), ScenePreviewWidget::State::NoMoreLevel);
    ASSERT_NE(page->_imgBtnPlay->overrideSprite(), nullptr) << "the coming-soon Play picture";
    // A null override would also differ from the base sprite, so this comparison means something
    // only after the null check above.
    EXPECT_NE(page->_imgBtnPlay->overrideSprite(), page->_imgBtnPlay->sprite());
    page->_btnPlay->onClick.Invoke();
    Frames(2);
    ASSERT_NE(TipUtil::View(), nullptr);
    EXPECT_EQ(TipUtil::View()->CurrentText(), "More levels are on their way. Check back soon!");
    EXPECT_TRUE(ShownHome()) << "nothing else happens";
}

TEST_F(RootStartTest, ADownloadableLevelNotOnDiskShowsTheDownloadStateAndQueuesIt) {
    StoreProgress(2, true);
    StartRoot();
    ASSERT_TRUE(StepUntil([this] { return ShownHome() && SplashGone(); }, AfterSplash));
    MainLogicFragmentView* page = Page();
    EXPECT_EQ(page->_scenePreviewWidget->CurrentState(), ScenePreviewWidget::State::Downloading);
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(2);
    ASSERT_NE(page->CurrentLevelDownloadTask(), nullptr);
    EXPECT_EQ(page->CurrentLevelDownloadTask()->ID(), record->id);
    EXPECT_FALSE(RadaVevLevelController::Instance().IsPreviewingLevel(record->id));
}

TEST_F(RootStartTest, BundleLoadFailuresReachCrashReporting) {
    StoreProgress(1, true);
    StartRoot();
    ASSERT_TRUE(StepUntil([this] { return ShownHome() && SplashGone(); }, AfterSplash));
    // Capturing begins once start-up is over, so the log holds only what the load below writes.
    engine::LogCapture log;
    auto load = AssetBundleMgr::LoadAssetBundle("Android/l99_missing.bundle", true);
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }, 10));
    EXPECT_EQ(load.GetResult(), nullptr);
    // Sent to the crash service, or held for it until it is ready.
    const std::string text = "路径:Android/l99_missing.bundle加载AssetBundle异常";
    bool held = false;
    for (const auto& r : FirebaseUtil::PendingExceptions())
        held |= r.log == text;
    EXPECT_TRUE(held || log.Contains("CrashLog: " + text));
}

TEST_F(RootStartTest, AFailedStartIsReportedAndStillEndsOnTheHomeScreen) {
    StoreProgress(0, false);
    StartRoot();
    // The catalogue has to be loaded before it is emptied; cleared ahead of the load, it could be
    // filled again and the start would not fail.
    Frames(1);
    // A catalogue without its first level: the new-player branch cannot go on.
    MainLevelDBJsonConfig::Instance().datas.clear();
    size_t reported = FirebaseUtil::PendingExceptions().size();
    ASSERT_TRUE(StepUntil([this] { return ShownHome() && SplashGone(); }, AfterSplash + 30));
    (void)reported;
    EXPECT_TRUE(Logged("EnterGame: the catalogue has no first level")) << "reported";
    // A start that failed must still count as entered, not stay half open.
    EXPECT_TRUE(root->GetComponent<Root>()->IsEntered());
}

} // namespace
