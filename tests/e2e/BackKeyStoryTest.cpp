// The back key on the home screen asks whether to quit: back again (or the close button) dismisses the
// question and the next back key asks again; Quit ends the game, and the next start is home as before.
// On a level it pauses: back again goes on playing, and the pause popup's Quit ends the level as an
// "exit" and brings the home screen back.
#include <string>

#include "e2e/support/GameSession.h"
#include "game/screens/popups/GameQuitView.h"
#include "game/screens/popups/LevelPauseView.h"

namespace {

class BackKeyStory : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        StoreProgress({.level = 1, .tutorialDone = true, .coins = 75});
    }
    static bool QuitShown() { return View<GameQuitView>() != nullptr; }
};

TEST_F(BackKeyStory, OnHomeItAsksToQuitAndQuitEndsTheGame) {
    Launch();
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    Back();
    ASSERT_TRUE(StepUntil(QuitShown, 30)) << "the back key opens the quit popup";
    Back();
    ASSERT_TRUE(StepUntil([] { return !QuitShown(); }, 60)) << "and closes it again";
    EXPECT_NE(Home(), nullptr);

    Back();
    ASSERT_TRUE(StepUntil(QuitShown, 30)) << "a second back key on home asks again";
    Seconds(0.5f); // its open animation
    ASSERT_TRUE(Tap("ui:GameQuitView/root/panel/btn_close"));
    ASSERT_TRUE(StepUntil([] { return !QuitShown(); }, 60));
    EXPECT_FALSE(engine::Engine::Instance().QuitRequested());

    Back();
    ASSERT_TRUE(StepUntil(QuitShown, 30));
    Seconds(0.5f);
    ASSERT_TRUE(Tap("ui:GameQuitView/root/panel/btn_quit"));
    EXPECT_TRUE(engine::Engine::Instance().QuitRequested());

    Restart();
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    EXPECT_EQ(HomePage()->_txtLevel->text(), "Level 2");
    EXPECT_EQ(PlayerData::Instance().coin, 75);
    EXPECT_FALSE(QuitShown());
}

TEST_F(BackKeyStory, OnALevelItPausesAndThePausesQuitEndsTheLevelAsAnExit) {
    Launch();
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    ASSERT_TRUE(Tap(PlayButton));
    auto record = MainLevelDBJsonConfig::Instance().GetLevelData(1);
    ASSERT_TRUE(StepUntil([&] { return PlayingLevelId() == record->id; }, 300));
    auto pauseShown = [] { return View<LevelPauseView>() != nullptr; };

    Back();
    ASSERT_TRUE(StepUntil(pauseShown, 30)) << "the back key pauses the level";
    EXPECT_FALSE(Shown("GameQuitView"));
    Seconds(0.5f);
    Back();
    ASSERT_TRUE(StepUntil([&] { return !pauseShown(); }, 60)) << "and goes on with it";
    EXPECT_EQ(PlayingLevelId(), record->id);

    Back();
    ASSERT_TRUE(StepUntil(pauseShown, 30));
    Seconds(0.5f);
    const size_t mark = log.size();
    ASSERT_TRUE(Tap("ui:LevelPauseView/root/panel/btn_quit"));
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview(); }, 300)) << "the home screen comes back";
    EXPECT_EQ(View<RadaVevLevelView>(), nullptr);
    bool exitSent = false;
    for (size_t i = mark; i < log.size(); ++i)
        exitSent = exitSent || (log[i].find("LogEvent: level_end ") != std::string::npos &&
                                log[i].find("\"result\":\"exit\"") != std::string::npos);
    EXPECT_TRUE(exitSent) << "the level ends as an exit";
    EXPECT_EQ(PlayerData::Instance().b_level, 1) << "a quit passes nothing";

    // The home screen's own back key is back too.
    Back();
    EXPECT_TRUE(StepUntil([] { return View<GameQuitView>() != nullptr; }, 30));
}

} // namespace
