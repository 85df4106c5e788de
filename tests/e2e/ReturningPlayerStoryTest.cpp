// A returning player starts the game: the splash fills to 90 % for its two seconds, then the home screen
// shows the current level's live preview, the coins and the chest progress they left; Play flies into
// the level. Closing the game (or losing it to a kill) and starting again brings back the same home.
#include <string>

#include "e2e/support/GameSession.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/home/ChestInfoWidget.h"
#include "game/screens/hud/CoinLabelWidget.h"
#include "game/screens/preview/MainEnterCamera.h"

namespace {

class ReturningPlayerStory : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        StoreProgress({.level = 1, .tutorialDone = true, .coins = 340, .chestIndex = 2, .chestCount = 2});
    }
    // What the home screen shows of the stored progress.
    struct HomeFacts {
        std::string level, coins, chest;
    };
    static HomeFacts Shows() {
        MainLogicFragmentView* page = HomePage();
        if (!page) return {};
        return {page->_txtLevel->text(), Home()->_coinLabelWidget->_txtNum->text(),
                page->_chestInfoWidget->_txtProgress->text()};
    }
    static void ExpectStoredHome(const HomeFacts& f, const std::string& when) {
        EXPECT_EQ(f.level, "Level 2") << when;
        EXPECT_EQ(f.coins, "340") << when;
        EXPECT_EQ(f.chest, "2/3") << when;
    }
};

TEST_F(ReturningPlayerStory, SplashForTwoSecondsThenHomeWithTheLivePreview) {
    Launch();
    int frame = 1;
    float highest = 0;
    while (!Home() && frame < 400) {
        if (SplashView* splash = FindSplash()) {
            highest = std::max(highest, splash->sliderProgress->value());
            const std::string text = splash->txtProgress->text();
            EXPECT_LE(std::stoi(text), 90) << text;
        }
        Frames(1);
        ++frame;
    }
    ASSERT_NE(Home(), nullptr) << "no home screen after " << frame << " frames";
    EXPECT_GE(frame, 120) << "the splash's two seconds come first";
    EXPECT_NEAR(highest, 0.9f, 0.02f);
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 60));
    ExpectStoredHome(Shows(), "first start");
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(1);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(RadaVevLevelController::Instance().HasPreviewLoadLevel(record->id))
        << "the preview is the loaded level itself";
    EXPECT_NE(HomePage()->_scenePreviewWidget->Picture(), nullptr);
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

TEST_F(ReturningPlayerStory, PlayRunsTheEnterTransitionIntoTheLevel) {
    Launch();
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    ASSERT_TRUE(Tap(PlayButton));
    MainEnterCamera* enter = MainEnterCamera::Instance();
    ASSERT_TRUE(enter->IsEntering()) << "Play zooms into the preview";
    EXPECT_FALSE(CanTap(PlayButton)) << "the home controls hide for the flight";
    Seconds(0.8f);
    EXPECT_NE(View<HomeView>(), nullptr) << "home stays until 0.9 s";
    ASSERT_TRUE(StepUntil([] { return View<HomeView>() == nullptr; }, 20)) << "then the level takes over";
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(1);
    ASSERT_TRUE(StepUntil([&] { return PlayingLevelId() == record->id; }, 300)) << "the level screen is up";
    EXPECT_FALSE(enter->IsEntering());
    EXPECT_EQ(View<TutorialView>(), nullptr) << "no tutorial past the first level";
}

TEST_F(ReturningPlayerStory, StartingAgainBringsBackTheSameHome) {
    Launch();
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    // A plain close, then a kill while at home: neither costs any progress.
    for (const char* how : {"close", "kill"}) {
        if (std::string(how) == "close")
            Close();
        else
            Kill();
        Launch();
        ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300)) << how;
        ExpectStoredHome(Shows(), std::string("after a ") + how);
        EXPECT_EQ(PlayerData::Instance().b_level, 1) << how;
        EXPECT_EQ(PlayerData::Instance().coin, 340) << how;
        EXPECT_EQ(MainDailyChestData::Instance().main_daily_chest_task_index, 2) << how;
    }
}

} // namespace
