// The daily chest: a returning player one level short of today's chest wins a level, the success
// screen's bar fills to the target and the chest popup opens over it. With no video to watch the video
// claim only says so; Claim pays the base coins while the popup's coin counter counts up to the new
// total, the chest moves on to the next task and the success queue goes on exactly once. A start after
// the game was killed there shows the coins and the new chest progress on the home screen.
#include <string>
#include <vector>

#include "e2e/support/GameSession.h"
#include "engine/core/AppConfig.h"
#include "engine/ui/Text.h"
#include "game/data/ILUtil.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/screens/chest/ChestRewardLogic.h"
#include "game/screens/chest/ChestRewardView.h"
#include "game/screens/home/ChestInfoWidget.h"
#include "game/screens/hud/CoinLabelWidget.h"
#include "game/screens/rate/RateView.h"
#include "game/screens/success/LevelSuccessLogic.h"

namespace {

class DailyChestStory : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        // Task 1 wants two levels; one is passed today.
        StoreProgress({.level = 1, .tutorialDone = true, .coins = 100, .chestIndex = 1, .chestCount = 1});
    }
    static ChestRewardView* ChestReady() {
        ChestRewardView* v = View<ChestRewardView>();
        return v && v->trans_btns_parent->localScale().x == 1.f ? v : nullptr;
    }
    static bool ButtonsShown() {
        LevelSuccessView* v = View<LevelSuccessView>();
        return v && v->Logic() && v->Logic()->QueueCount() == 0 &&
               v->btn_next->transform()->localScale().x == 1.f &&
               v->btn_home->transform()->localScale().x == 1.f && !App::UI()->GetUI<ChestRewardView>();
    }
    int QueueEnds() const {
        int n = 0;
        for (const auto& l : log)
            n += l.find(LevelSuccessLogic::QueueDoneLog) != std::string::npos;
        return n;
    }
};

TEST_F(DailyChestStory, ClaimPaysTheBaseCoinsCountingUpAndTheQueueGoesOnOnce) {
    Launch();
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    EXPECT_EQ(HomePage()->_chestInfoWidget->_txtProgress->text(), "1/2");
    ASSERT_TRUE(Tap(PlayButton));
    ASSERT_TRUE(WinLevel());
    ASSERT_TRUE(StepUntil([] { return ChestReady() != nullptr; }, 600)) << "the target's win opens the chest";
    ChestRewardView* chest = ChestReady();
    const int base = chest->Logic()->Coin();
    ASSERT_GT(base, 0);
    CoinLabelWidget* counter = chest->FindChildComponent<CoinLabelWidget>("root/safe/coin_label");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->_txtNum->text(), "100");

    // No video is ready: the video claim says so and pays nothing.
    vt_test::AdsTestKit::Stop();
    ASSERT_TRUE(Tap("ui:ChestRewardView/trans_btns_parent/btn_ad_claim"));
    EXPECT_TRUE(StepUntil(
        [] {
            return TipUtil::View() && TipUtil::View()->CurrentText() == ILUtil::Translate("tip/ad_no_ready");
        },
        30));
    EXPECT_EQ(PlayerData::Instance().coin, 100);
    EXPECT_NE(ChestReady(), nullptr);

    ASSERT_TRUE(Tap("ui:ChestRewardView/trans_btns_parent/btn_claim"));
    std::vector<int> shown;
    for (int i = 0; i < 600 && App::UI()->GetUI<ChestRewardView>(); ++i) {
        if (CoinLabelWidget* c = chest && App::UI()->GetUI<ChestRewardView>() == chest
                                     ? chest->FindChildComponent<CoinLabelWidget>("root/safe/coin_label")
                                     : nullptr)
            if (shown.empty() || std::to_string(shown.back()) != c->_txtNum->text())
                shown.push_back(std::stoi(c->_txtNum->text()));
        Frames(1);
    }
    EXPECT_EQ(PlayerData::Instance().coin, 100 + base) << "the base coins, once";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100 + base) << "the counter ends on the new total";
    EXPECT_GT(shown.size(), 2u) << "it counts up rather than jumping";
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]);
    // The rate prompt may come next in the queue; the player closes it.
    ASSERT_TRUE(StepUntil([] { return ButtonsShown() || View<RateView>(); }, 600));
    if (View<RateView>()) {
        Frames(20);
        ASSERT_TRUE(Tap("ui:RateView/root/cg_panel_rating/btn_rating_close"));
    }
    ASSERT_TRUE(StepUntil(ButtonsShown, 600));
    Seconds(1.f);
    EXPECT_EQ(QueueEnds(), 1) << "the queue went on exactly once";
    EXPECT_EQ(MainDailyChestData::Instance().main_daily_chest_task_index, 2);

    // Lost to a kill right there: the win and the chest were saved when they happened.
    Kill();
    Launch();
    // The third level is not on the device: no preview, the home screen all the same.
    ASSERT_TRUE(StepUntil([] { return Home() && SplashGone(); }, 300));
    EXPECT_EQ(HomePage()->_txtLevel->text(), "Level 3");
    EXPECT_EQ(Home()->_coinLabelWidget->_txtNum->text(), std::to_string(100 + base));
    EXPECT_EQ(HomePage()->_chestInfoWidget->_txtProgress->text(), "0/3");
}

} // namespace
