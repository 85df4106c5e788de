// A player on the third level (the first one not packaged) starts a fresh install: the home screen shows
// the level's download state and queues it from the CDN (the build's cdn/ tree on loopback); Play while
// it is still on its way shows the progress popup, which closes itself when the bundle is saved, and
// the game goes on into the level, which plays to its win. The next start finds the bundle on disk and
// previews it at once.
#include <filesystem>
#include <string>

#include "delivery/DownloadTask.h"
#include "delivery/FileUtil.h"
#include "e2e/support/GameSession.h"
#include "engine/web/TestHttpServer.h"
#include "engine/web/WebRequest.h"
#include "game/screens/popups/DownloadProgressTipView.h"
#include "game/screens/preview/MainEnterCamera.h"

namespace {

class DownloadedLevelStory : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        ASSERT_TRUE(cdn.ok());
        engine::AppConfig::Set("cdn.origin", cdn.Url(""));
        StoreProgress({.level = 2, .tutorialDone = true});
    }
    static bool ProgressShown() { return View<DownloadProgressTipView>() != nullptr; }
    vt_test::TestHttpServer cdn{std::string(VT_BINARY_DIR) + "/cdn"};
};

TEST_F(DownloadedLevelStory, HomeQueuesTheDownloadAndPlayWaitsForItInTheProgressPopup) {
    Launch();
    // Another download holds the one-at-a-time queue until the test lets it go, so the level's is
    // still waiting when Play is pressed, however fast the loopback answers or slow the frames run.
    auto holder = std::make_shared<DownloadTask>(cdn.Url("/__hold/queue"), TaskModule::MainLevelBundle,
                                                 "e2e_queue_holder", Suffix::Bundle);
    DownloadUtil::AddTask(holder);
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(2);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(FileUtil::Exists(record->GetDownloadAssetPath())) << "a fresh install has no downloads";

    ASSERT_TRUE(StepUntil([] { return Home() && SplashGone(); }, 300));
    MainLogicFragmentView* page = HomePage();
    EXPECT_EQ(page->_scenePreviewWidget->CurrentState(), ScenePreviewWidget::State::Downloading);
    ASSERT_NE(page->CurrentLevelDownloadTask(), nullptr) << "the home screen queued the level";
    EXPECT_EQ(page->CurrentLevelDownloadTask()->ID(), record->id);
    ASSERT_NE(holder->State(), TaskState::Complete) << "the holder ended too soon to test the popup";

    ASSERT_TRUE(Tap(PlayButton));
    ASSERT_TRUE(StepUntil(ProgressShown, 10)) << "Play shows the progress popup";
    EXPECT_FALSE(MainEnterCamera::Instance()->IsEntering());
    engine::WebRequest::Get(cdn.Url("/__release/queue"))->Send(nullptr);

    ASSERT_TRUE(StepUntilServed([] { return !ProgressShown(); })) << "the popup goes when saved";
    EXPECT_TRUE(FileUtil::Exists(record->GetDownloadAssetPath()));
    ASSERT_TRUE(StepUntil([] { return MainEnterCamera::Instance()->IsEntering(); }, 150))
        << "once previewed, Play goes on by itself";
    ASSERT_TRUE(StepUntil([] { return View<HomeView>() == nullptr; }, 90)) << "then the level takes over";
    ASSERT_TRUE(StepUntil([&] { return PlayingLevelId() == record->id; }, 300)) << "from the saved bundle";
    ASSERT_TRUE(WinLevel()) << "it plays to its win";
    EXPECT_EQ(PlayerData::Instance().b_level, 3);
}

TEST_F(DownloadedLevelStory, TheNextStartPreviewsTheSavedBundleWithoutTheCdn) {
    Launch();
    ASSERT_TRUE(StepUntilServed(HomeWithPreview)) << "downloaded, then previewed";
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(2);
    cdn.Stop();
    Restart();
    ASSERT_TRUE(StepUntil([] { return Home() && SplashGone(); }, 300));
    EXPECT_TRUE(RadaVevLevelController::Instance().HasPreviewLoadLevel(record->id))
        << "previewed by the start-up, before the home screen opened";
    ASSERT_TRUE(StepUntil(HomeWithPreview, 30));
    EXPECT_EQ(HomePage()->CurrentLevelDownloadTask(), nullptr) << "nothing to download";
    EXPECT_EQ(HomePage()->_txtLevel->text(), "Level 3");
}

} // namespace
