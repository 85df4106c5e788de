// The back key on the home screen asks whether to quit: back again (or the close button) dismisses the
// question and the next back key asks again; Quit ends the game, and the next start is home as before.
#include <string>

#include "e2e/support/GameSession.h"
#include "game/screens/popups/GameQuitView.h"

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

} // namespace
