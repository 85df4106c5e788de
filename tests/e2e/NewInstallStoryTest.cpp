// A new install: the splash fills to 90 % while the first level loads behind it, and the first thing
// the player sees is that level with its tutorial, never the home screen. Winning it runs the success
// screen's queue (the picture, the chest bar, the chest popup the first win earns, then the buttons);
// Next loads the second level. Starting again later finds the player where they left off.
#include <string>

#include "e2e/support/GameSession.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/chest/ChestRewardLogic.h"
#include "game/screens/chest/ChestRewardView.h"
#include "game/screens/chest/MulSliderWidget.h"
#include "game/screens/home/ChestInfoWidget.h"
#include "game/screens/hud/CoinLabelWidget.h"
#include "game/screens/success/LevelSuccessLogic.h"

namespace {

class NewInstallStory : public GameSession {
protected:
    static ChestRewardView* ChestReady() {
        ChestRewardView* v = View<ChestRewardView>();
        return v && v->trans_btns_parent && v->trans_btns_parent->localScale().x == 1.f ? v : nullptr;
    }
    // Both buttons in, and nothing over them (the chest popup's close has ended).
    static bool ButtonsShown() {
        LevelSuccessView* v = View<LevelSuccessView>();
        return v && v->Logic() && v->Logic()->QueueCount() == 0 &&
               v->btn_next->transform()->localScale().x == 1.f &&
               v->btn_home->transform()->localScale().x == 1.f && !App::UI()->GetUI<ChestRewardView>();
    }
};

TEST_F(NewInstallStory, SplashThenLevelZeroThenTheSuccessQueueAndNextLoadsLevelOne) {
    Launch();
    auto first = MainLevelDBJsonConfig::Instance().GetLevelData(0);
    ASSERT_NE(first, nullptr);
    float highest = 0;
    bool homeSeen = false;
    int frames = 0;
    for (; frames < 600 && !(LevelPlaying() && SplashGone()); ++frames) {
        if (SplashView* splash = FindSplash()) {
            highest = std::max(highest, splash->sliderProgress->value());
            EXPECT_LE(std::stoi(splash->txtProgress->text()), 90);
        }
        homeSeen = homeSeen || Shown("HomeView");
        Frames(1);
    }
    ASSERT_TRUE(LevelPlaying() && SplashGone()) << "no level after " << frames << " frames";
    EXPECT_FALSE(homeSeen) << "a new player goes straight into the first level";
    EXPECT_NEAR(highest, 0.9f, 0.02f);
    EXPECT_EQ(PlayingLevelId(), first->id);
    EXPECT_TRUE(StepUntil([] { return View<TutorialView>() != nullptr; }, 120))
        << "with the first-level tutorial";

    ASSERT_TRUE(WinLevel()) << "the first level can be played to its win";
    EXPECT_EQ(PlayerData::Instance().b_level, 1);
    EXPECT_TRUE(PlayerData::Instance().is_complete_new_user_tutorial);
    const int coinsBefore = PlayerData::Instance().coin;

    // The queue: the chest bar fills and the first win earns the day's first chest.
    ASSERT_TRUE(StepUntil([] { return ChestReady() != nullptr; }, 600)) << "the chest popup opens";
    EXPECT_FALSE(ButtonsShown()) << "the chest holds the queue";
    const int base = ChestReady()->Logic() ? ChestReady()->Logic()->Coin() : 0;
    ASSERT_GT(base, 0);
    ASSERT_TRUE(Tap("ui:ChestRewardView/trans_btns_parent/btn_claim"));
    ASSERT_TRUE(StepUntil(ButtonsShown, 600)) << "the queue goes on to the buttons";
    EXPECT_EQ(PlayerData::Instance().coin, coinsBefore + base);

    ASSERT_TRUE(Tap("ui:LevelSuccessView/obj_btns/btn_next"));
    auto second = MainLevelDBJsonConfig::Instance().GetLevelData(1);
    ASSERT_TRUE(StepUntil([&] { return PlayingLevelId() == second->id; }, 600)) << "Next loads level 1";
    EXPECT_EQ(View<LevelSuccessView>(), nullptr);

    Restart();
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300))
        << "a returning player now: the home screen";
    EXPECT_EQ(HomePage()->_txtLevel->text(), "Level 2");
    EXPECT_EQ(PlayerData::Instance().coin, coinsBefore + base);
    EXPECT_EQ(MainDailyChestData::Instance().main_daily_chest_task_index, 1) << "the next chest";
    EXPECT_EQ(HomePage()->_chestInfoWidget->_txtProgress->text(), "0/2");
}

} // namespace
