// The chest popup and the level-success screen as a returning player sees them after winning the second
// level (its win earns the day's first chest), drawn headless at a quarter of the design resolution and
// compared with the committed references (docs/screens/ holds them at full size). The chest's pointer
// is parked at a fixed place so the picture does not depend on when it is taken. After a deliberate
// change, look at the new pictures and refresh them with:
//   VT_UPDATE_REFERENCE=1 ./test_e2e --gtest_filter='SuccessScreenshot*'
#include "e2e/support/GameSession.h"
#include "game/screens/chest/ChestRewardView.h"
#include "game/screens/chest/MulSliderWidget.h"
#include "game/screens/rate/RateView.h"
#include "game/screens/success/LevelSuccessLogic.h"
#include "support/ScreenPictures.h"

namespace {

using pictures::Distance;
using pictures::Hex;

class SuccessScreenshotTest : public GameSession {
protected:
    static ChestRewardView* ChestReady() {
        ChestRewardView* v = View<ChestRewardView>();
        return v && v->trans_btns_parent->localScale().x == 1.f &&
                       v->mulSliderWidget->transform()->localScale().x == 1.f
                   ? v
                   : nullptr;
    }
    static bool ButtonsShown() {
        LevelSuccessView* v = View<LevelSuccessView>();
        return v && v->Logic() && v->Logic()->QueueCount() == 0 &&
               v->btn_next->transform()->localScale().x == 1.f &&
               v->btn_home->transform()->localScale().x == 1.f && !App::UI()->GetUI<ChestRewardView>();
    }
};

TEST_F(SuccessScreenshotTest, TheChestPopupAndTheSuccessScreenMatchTheirReferences) {
    StoreProgress({.level = 1, .tutorialDone = true, .coins = 100});
    Launch();
    ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
    ASSERT_TRUE(Tap(PlayButton));
    ASSERT_TRUE(WinLevel());
    ASSERT_TRUE(StepUntil([] { return ChestReady() != nullptr; }, 600));
    MulSliderWidget* bar = ChestReady()->mulSliderWidget.Get();
    bar->StopPoint();
    bar->rectPoint->SetAnchoredPosition({0, bar->rectPoint->anchoredPosition().y});
    bar->UpdateSliderMul();
    Frames(30);
    {
        pictures::Picture shot = pictures::ReadScreen();
        ASSERT_EQ(shot.width, screenWidth);
        if (pictures::MatchesReference(shot, "chest")) {
            // Whatever the reference: the yellow video claim over the teal Claim, the game dimmed behind.
            EXPECT_LE(Distance(shot.At(76, 366), Hex(0xf7c254)), 40) << "the video claim is yellow";
            EXPECT_LE(Distance(shot.At(89, 412), Hex(0x1f6061)), 40) << "Claim is deep teal";
            auto behind = shot.At(180, 15);
            EXPECT_LT(behind[0] + behind[1] + behind[2], 3 * 0x60) << "dimmed behind";
        }
    }

    ASSERT_TRUE(Tap("ui:ChestRewardView/trans_btns_parent/btn_claim"));
    // The rate prompt may come next in the queue; the player closes it.
    ASSERT_TRUE(StepUntil([] { return ButtonsShown() || View<RateView>(); }, 600));
    if (View<RateView>()) {
        Frames(20);
        ASSERT_TRUE(Tap("ui:RateView/root/cg_panel_rating/btn_rating_close"));
    }
    ASSERT_TRUE(StepUntil(ButtonsShown, 600));
    Frames(30);
    pictures::Picture shot = pictures::ReadScreen();
    if (!pictures::MatchesReference(shot, "success")) GTEST_SKIP() << "references written";
    // The coral banner, the yellow Next over the teal Home.
    EXPECT_LE(Distance(shot.At(60, 40), Hex(0xd86b55)), 40) << "the banner is coral";
    EXPECT_LE(Distance(shot.At(82, 412), Hex(0xf7c152)), 40) << "Next is yellow";
    EXPECT_LE(Distance(shot.At(99, 455), Hex(0x1f6061)), 40) << "Home is deep teal";
}

} // namespace
