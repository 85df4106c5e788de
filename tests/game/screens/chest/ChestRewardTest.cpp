/*
 * Plays the chest reward popup through to payment and checks that coins, labels, chest progress
 * and the success screen's queue agree at each stage. Most tests win a level first, which leaves
 * the popup waiting, then tap Claim or the video claim and step frames while the coins fly and the
 * popup closes. The saved coin total moves ahead of the label that displays it, so the two are
 * read separately. The later suites open the popup directly with a chosen multiplier list, to pin
 * how the pointer's position becomes a multiplier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AppConfig.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/screens/hud/CoinLabelWidget.h"
#include "game/screens/success/SuccessFixture.h"
#include "sdk/OlvoSDK.h"
#include "support/AdsTestKit.h"

using namespace engine;

namespace {

// Two separate counts watch the queue: the playNext event counter and the done lines in the log. A
// queue that went on twice, or not at all, shows up as a value other than 1.
class ChestRewardTest : public SuccessFixture {
protected:
    void SetUp() override {
        SuccessFixture::SetUp();
        vt_test::AdsTestKit::Fill(); // the video claim has videos to show
    }
    // A win that fills the first chest (one level), the popup up and waiting for a choice.
    void WinTheFirstChest() {
        StartAtHome(0);
        SetChest(0, 0);
        // Subscribed before the level is played, so an event raised at any moment after the win is
        // counted.
        App::Event()->AddEvent(GameConst::Event_LevelSuccessView_PlayNextAction,
                               EventDelegate<>([this] { ++playNext; }));
        PlayAndWin();
        // A failed ASSERT here returns from this helper alone; the calling test still runs its
        // next line.
        ASSERT_TRUE(StepUntil([] { return ChestReady(); }, 400));
    }
    // The total as the popup displays it. It lags behind PlayerData's coin, which already holds
    // the reward while the label is still counting.
    static std::string CounterText() { return Chest()->coinLabelWidget->_txtNum->text(); }
    // Adds one for a log line that contains the mark, however often the mark occurs within that
    // line.
    int QueueDoneLines() const {
        int n = 0;
        for (auto& l : logLines)
            n += l.find(LevelSuccessLogic::QueueDoneLog) != std::string::npos;
        return n;
    }
    int playNext = 0;
};

TEST_F(ChestRewardTest, ClaimPaysTheBaseCoinsCountsTheCounterUpMovesTheChestOnAndTheQueueOnce) {
    WinTheFirstChest();
    const int before = PlayerData::Instance().coin;
    // Read while the popup is open, so its own coin counter is among the subscribers. That is why
    // the number expected after the close is one lower.
    const int flySubscribers = App::Event()->SubscriberCount(GameConst::Event_FlyAddItem);
    EXPECT_EQ(CounterText(), std::to_string(before));
    EXPECT_EQ(Chest()->txt_coin_num->text(), "20");
    EXPECT_EQ(Chest()->txtRewardCoin->text(), "+20");
    EXPECT_NE(ChestLogic()->CurrentMul(), 1) << "the pointer shows a multiplier; Claim still pays x1";

    Chest()->btn_claim->onClick.Invoke();
    // No frame runs between the two taps, so the claim itself has to remember that it has been
    // used.
    Chest()->btn_claim->onClick.Invoke(); // a second tap pays nothing more
    // The coins are in the player's data as soon as the tap returns; what follows on screen is
    // display only.
    EXPECT_EQ(PlayerData::Instance().coin, before + 20);
    EXPECT_FALSE(Chest()->btn_claim->gameObject()->activeSelf());
    EXPECT_FALSE(Chest()->mulSliderWidget->gameObject()->activeSelf());
    EXPECT_FALSE(Chest()->transRewardCoin->gameObject()->activeSelf()) << "no count at x1";
    Seconds(0.5f);
    EXPECT_EQ(CounterText(), std::to_string(before)) << "the old total until the coins land";
    Seconds(0.6f);
    // About 1.1 s after the tap. Both bounds are strict: with 100 coins before, the label must
    // read between 101 and 119 here.
    const int mid = std::stoi(CounterText());
    EXPECT_GT(mid, before);
    EXPECT_LT(mid, before + 20) << "counting up while the coins land";
    EXPECT_EQ(MainDailyChestData::Instance().main_daily_chest_task_index, 1) << "moves on with the payment";

    ASSERT_TRUE(StepUntil([] { return Chest() == nullptr; }, 120));
    EXPECT_EQ(MainDailyChestData::Instance().main_daily_chest_task_index, 1);
    // The level count starts again from zero for the next chest, which needs two levels, hence the
    // "0/2" on the bar.
    EXPECT_EQ(MainDailyChestData::Instance().pass_level_count, 0);
    EXPECT_EQ(Success()->txt_slider_progress->text(), "0/2") << "the bar jumps to the next chest";
    ASSERT_TRUE(StepUntil([] { return ButtonsShown(); }, 120));
    // One more second gives a repeated event or a late second payment time to appear before the
    // counts are read.
    Seconds(1.f);
    EXPECT_EQ(playNext, 1);
    EXPECT_EQ(QueueDoneLines(), 1);
    EXPECT_EQ(PlayerData::Instance().coin, before + 20);
    EXPECT_EQ(App::Event()->SubscriberCount(GameConst::Event_FlyAddItem), flySubscribers - 1)
        << "the popup's counter left nothing behind";
}

TEST_F(ChestRewardTest, WithNoVideoReadyTheAdClaimOnlySaysSoAndThePointerKeepsMoving) {
    WinTheFirstChest();
    // Stopped after the win because SetUp has already filled the videos.
    vt_test::AdsTestKit::Stop(); // no video loaded
    const int before = PlayerData::Instance().coin;
    RectTransform* pointer = Chest()->mulSliderWidget->rectPoint.Get();
    Chest()->btn_ad_claim->onClick.Invoke();
    Frames(2);
    ASSERT_NE(TipUtil::View(), nullptr);
    EXPECT_EQ(TipUtil::View()->CurrentText(), "No video is ready yet. Please try again later.");
    // Sampled after the refused tap. Had that tap halted the pointer, the position five frames
    // later would be the same.
    const float x = pointer->anchoredPosition().x;
    Frames(5);
    EXPECT_NE(pointer->anchoredPosition().x, x);
    EXPECT_EQ(PlayerData::Instance().coin, before);
    EXPECT_TRUE(Chest()->btn_claim->gameObject()->activeSelf());
    // The refused tap must not leave the popup in its receiving state, and Claim stays on offer.
    EXPECT_FALSE(ChestLogic()->IsReceiving());
}

// One parked pointer position and the multiplier it must pay. With the base of 20, position 0 pays
// 20 * 10 = 200 and position 420 pays 20 * 5 = 100.
struct VideoCase {
    const char* name;
    float pointerX;
    int mul;
};

class ChestVideoTest : public ChestRewardTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ChestVideoTest, AWatchedVideoPaysTheBaseTimesTheMultiplierShownAtTheTap) {
    const VideoCase& c = GetParam();
    WinTheFirstChest();
    int rewarded = 0;
    App::Event()->AddEvent(GameConst::Event_RadsADRewarded, EventDelegate<>([&rewarded] { ++rewarded; }));
    // Parked before the tap, so the multiplier the tap picks up is known in advance.
    ParkPointer(c.pointerX);
    const int before = PlayerData::Instance().coin;
    EXPECT_EQ(Chest()->txt_coin_mul_num->text(), std::to_string(20 * c.mul));
    Chest()->btn_ad_claim->onClick.Invoke();
    EXPECT_EQ(Olvo::OlvoSDK::LastRewardPlacement(), "dally_rewarded");
    Seconds(0.3f);
    EXPECT_EQ(PlayerData::Instance().coin, before) << "paid once the video is over";
    ASSERT_TRUE(StepUntil([&] { return rewarded == 1; }, 60));
    // Fifteen frames after the reward the label is part of the way up: for x10 it has left "+20"
    // but has not reached "+200".
    Frames(15);
    const std::string counting = Chest()->txtRewardCoin->text();
    EXPECT_NE(counting, "+20");
    EXPECT_NE(counting, "+" + std::to_string(20 * c.mul)) << "the \"+N\" counts up to the reward";
    ASSERT_TRUE(StepUntil([&] { return PlayerData::Instance().coin == before + 20 * c.mul; }, 60));
    ASSERT_TRUE(StepUntil([] { return ButtonsShown(); }, 300));
    Seconds(1.f);
    // Read again after the queue has finished, so a second payment arriving behind the first would
    // be caught.
    EXPECT_EQ(PlayerData::Instance().coin, before + 20 * c.mul);
    EXPECT_EQ(playNext, 1);
    EXPECT_EQ(MainDailyChestData::Instance().main_daily_chest_task_index, 1);
}

INSTANTIATE_TEST_SUITE_P(Pointer, ChestVideoTest,
                         ::testing::Values(VideoCase{"centre", 0, 10}, VideoCase{"end", 420, 5}),
                         [](const ::testing::TestParamInfo<VideoCase>& info) {
                             // The case name becomes the last part of the test's name, so it has
                             // to be unique in the suite and made of letters, digits or
                             // underscores.
                             return std::string(info.param.name);
                         });

TEST_F(ChestRewardTest, ARefusedVideoLeavesThePointerStoppedAndClaimStillPaysTheBase) {
    WinTheFirstChest();
    AppConfig::Set("ads.viewer", "close"); // the player closes the video early
    const int before = PlayerData::Instance().coin;
    Chest()->btn_ad_claim->onClick.Invoke();
    RectTransform* pointer = Chest()->mulSliderWidget->rectPoint.Get();
    // Taken after the video tap, which stops the pointer. A stopped pointer is not written again,
    // so the exact comparison a second later holds.
    const float x = pointer->anchoredPosition().x;
    Seconds(1.f);
    EXPECT_EQ(pointer->anchoredPosition().x, x);
    EXPECT_EQ(PlayerData::Instance().coin, before);
    EXPECT_TRUE(Chest()->btn_claim->gameObject()->activeSelf());
    // Claim pays 20 here whatever multiplier the pointer stopped on.
    Chest()->btn_claim->onClick.Invoke();
    EXPECT_EQ(PlayerData::Instance().coin, before + 20);
}

TEST_F(ChestRewardTest, AVideoThatRewardsAfterClaimPaysNothingMoreAndTheQueueGoesOnOnce) {
    WinTheFirstChest();
    int rewarded = 0;
    App::Event()->AddEvent(GameConst::Event_RadsADRewarded, EventDelegate<>([&rewarded] { ++rewarded; }));
    const int before = PlayerData::Instance().coin;
    Chest()->btn_ad_claim->onClick.Invoke();
    // Tapped in the same frame as the video claim, so Claim pays first and the video's reward
    // arrives at a chest that is already paid.
    Chest()->btn_claim->onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return ButtonsShown(); }, 400));
    Seconds(1.f);
    // Shows that the reward really came. Without it, the unchanged total below would also hold if
    // the video had never finished.
    EXPECT_EQ(rewarded, 1) << "the video was still watched";
    EXPECT_EQ(PlayerData::Instance().coin, before + 20);
    EXPECT_EQ(playNext, 1);
}

TEST_F(ChestRewardTest, AVideoClaimBeforeTheBarReportsAnyZonePaysTheBaseCoins) {
    StartAtHome(0);
    UIArgs args;
    // The multiplier for a zone is looked up by the zone's number, so 5 belongs to zone 0 and 10
    // to zone 3. The next argument is the base reward.
    args.emplace_back(std::vector<int>{5, 8, 9, 10});
    args.emplace_back(20);
    args.emplace_back(Vec3{0, 0, 0});
    args.emplace_back(Vec2{150, 150});
    App::UI()->OpenSync<ChestRewardView>(args);
    // Zones that cover no pointer position: the bar never reports a multiplier.
    for (auto& zone : Chest()->mulSliderWidget->mulSliderDatas)
        zone.offset = -1;
    ASSERT_TRUE(StepUntil([] { return ChestReady(); }, 240));
    // Zero means that no zone has been reported yet. The popup treats it as x1, so both the label
    // and the payment are 20 rather than 20 * 0. The zones are changed before any frame is
    // stepped, because a multiplier once reported would be kept.
    EXPECT_EQ(ChestLogic()->CurrentMul(), 0);
    EXPECT_EQ(Chest()->txt_coin_mul_num->text(), "20");
    const int before = PlayerData::Instance().coin;
    Chest()->btn_ad_claim->onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return Chest() == nullptr; }, 300));
    EXPECT_EQ(PlayerData::Instance().coin, before + 20);
}

TEST_F(ChestRewardTest, APopupGoneDuringTheFlightKeepsTheCoinsAndMovesTheChestOnButNotTheQueue) {
    WinTheFirstChest();
    const int before = PlayerData::Instance().coin;
    Chest()->btn_claim->onClick.Invoke();
    Seconds(0.3f);
    App::UI()->CloseAll();
    // Well past the time the flight needs, so anything still waiting to run for the closed popup
    // would have run by now.
    Seconds(2.f);
    EXPECT_EQ(PlayerData::Instance().coin, before + 20);
    EXPECT_EQ(MainDailyChestData::Instance().main_daily_chest_task_index, 1);
    // Coins and chest index were settled by the tap, but the queue is continued by the popup,
    // which no longer exists.
    EXPECT_EQ(playNext, 0);
}

TEST_F(ChestRewardTest, ACloseDuringTheFlightStoresTheCoinsAndTheNextStepTogether) {
    WinTheFirstChest();
    const int before = PlayerData::Instance().coin;
    Chest()->btn_claim->onClick.Invoke();
    Seconds(0.3f);
    // The player leaves (the host flushes on pause), and the process is killed before the flight ends.
    App::LocalStorage()->OnApplicationPause(true);
    // Opening the store again on its own file stands in for a restart, so the values below are
    // those the pause wrote.
    engine::PrefsStore::Open(engine::PrefsStore::FilePath());
    EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_Player_Coin, 0), before + 20);
    EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_MainChest_TaskIndex, 0), 1)
        << "the paid chest is not offered again";
    // The default of -1 keeps a missing key from passing for a stored 0.
    EXPECT_EQ(App::LocalStorage()->GetData(GameConst::StorageKey_MainChest_PassLevelCount, -1), 0);
}

// The bar of the shipped template: zones x10 (|x| <= 60), x9 (180), x8 (320), x5 (450), tested in that
// order, with the pointer turning 30 inside each end of the 900-wide bar.
struct PointerCase {
    const char* name;
    // Indexed by zone number, from the outermost zone at 0 to the centre at 3. The list may be
    // empty or shorter than the number of zones.
    std::vector<int> muls;
    float x;
    int mul;
};

// Built on the success fixture directly, since these cases show the popup without winning a level.
class ChestPointerTest : public SuccessFixture, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ChestPointerTest, TheZoneUnderThePointerSetsTheMultiplierAndNoneIsBelowOne) {
    const PointerCase& c = GetParam();
    StartAtHome(0);
    ChestRewardView* chest = ShowChest(c.muls, 20, c.x);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->Logic()->CurrentMul(), c.mul);
    EXPECT_EQ(chest->txt_coin_mul_num->text(), std::to_string(20 * c.mul));
    MulSliderWidget* bar = chest->mulSliderWidget.Get();
    // Half of the 900-wide bar is 450; less the inset of 30, the pointer turns at 420.
    EXPECT_FLOAT_EQ(bar->PointEndX(), 450.f - MulSliderWidget::EndInset);
    for (const auto& zone : bar->mulSliderDatas) {
        const size_t num = static_cast<size_t>(zone.num);
        // A zone with no entry, or with an entry below 1, falls back to 1. For {0, -2, 9, 10} the
        // zones show 1, 1, 9 and 10; for {3} zone 0 shows 3 and the others 1.
        const int expected = num < c.muls.size() && c.muls[num] >= 1 ? c.muls[num] : 1;
        EXPECT_EQ(zone.mul, expected) << "zone " << zone.num;
        for (const auto& label : zone.texts)
            EXPECT_EQ(label->text(), "x" + std::to_string(expected));
    }
}

// The sign of the position does not matter and a zone's edge belongs to it: -60 is still x10, and
// -300 lies past 180 but within 320, so x8. Position 400 falls in the outermost zone, whose entry
// 0 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Zones, ChestPointerTest,
    ::testing::Values(PointerCase{"centre", {5, 8, 9, 10}, 0, 10},
                      PointerCase{"centreEdge", {5, 8, 9, 10}, -60, 10},
                      PointerCase{"second", {5, 8, 9, 10}, 150, 9},
                      PointerCase{"third", {5, 8, 9, 10}, -300, 8},
                      PointerCase{"runEnd", {5, 8, 9, 10}, 420, 5}, PointerCase{"noList", {}, 0, 1},
                      PointerCase{"shortListCentre", {3}, 0, 1}, PointerCase{"shortListEnd", {3}, -420, 3},
                      PointerCase{"belowOne", {0, -2, 9, 10}, 400, 1}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(ChestRewardTest, APointerOutsideEveryZoneKeepsTheLastMultiplier) {
    StartAtHome(0);
    ASSERT_NE(ShowChest({5, 8, 9, 10}, 20, 0), nullptr);
    EXPECT_EQ(ChestLogic()->CurrentMul(), 10);
    // 460 is beyond the widest zone's 450, so no zone matches. Falling back to the outermost zone
    // would give 5 instead of the 10 kept from the centre.
    ParkPointer(460);
    EXPECT_EQ(ChestLogic()->CurrentMul(), 10);
    EXPECT_EQ(Chest()->mulSliderWidget->CurrentMul(), 10);
}

} // namespace
