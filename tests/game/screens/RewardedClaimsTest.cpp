// The two rewarded claims of the game, the level screen's hint button with an empty wallet and the
// chest popup's video claim, through every way a video can end: watched to its end, closed early,
// unable to show, none loaded. After each the wallet is read back from the stored settings on disk,
// so a reward paid only in memory, or one paid for nothing, shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "game/data/ILUtil.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/level/hints/PropsItemWidget.h"
#include "game/screens/success/SuccessFixture.h"
#include "support/AdsTestKit.h"

namespace {

using vt_test::AdsTestKit;

struct Outcome {
    const char* what;
    const char* viewer; // "" starts no advertisement service: nothing is loaded
    bool failDisplay;
    bool paid;
};

const std::vector<Outcome> kOutcomes = {
    {"watched to the end", "watch", false, true},
    {"closed early", "close", false, false},
    {"failed to display", "watch", true, false},
    {"not loaded", "", false, false},
};

class RewardedClaimsTest : public SuccessFixture {
protected:
    void SetUp() override {
        SuccessFixture::SetUp();
        StartAtHome(0);
    }
    static void Videos(const Outcome& o) {
        AdsTestKit::Stop();
        if (!*o.viewer) return;
        AdsTestKit::Start(o.viewer);
        Seconds(static_cast<float>(AdsTestKit::ReadySeconds));
        ASSERT_TRUE(Olvo::OlvoSDK::IsRewardAdReady());
        if (o.failDisplay) AdsTestKit::Mediation().FailNextDisplay(engine::AdFormat::Rewarded);
    }
    // The wallet as the next start would read it: the stored file, without what is only in memory.
    struct Wallet {
        int coins, hints;
    };
    static Wallet Stored() {
        engine::PrefsStore::Open(engine::PrefsStore::FilePath());
        return {App::LocalStorage()->GetData(GameConst::StorageKey_Player_Coin, -1),
                App::LocalStorage()->GetData(GameConst::StorageKey_Player_Hint, -1)};
    }
    static void SetWallet(int coins, int hints) {
        PlayerData& p = PlayerData::Instance();
        p.CostProp("test", EPropId::Coin, p.coin);
        p.CostProp("test", EPropId::Hint, p.hint);
        p.AddProp("test", EPropId::Coin, coins);
        p.AddProp("test", EPropId::Hint, hints);
    }
    static bool NoVideoToast() {
        TipView* tip = TipUtil::View();
        return tip && tip->IsActive() && tip->CurrentText() == ILUtil::Translate("tip/ad_no_ready");
    }
    static void ToastGone() { Seconds(2.5f); }
};

TEST_F(RewardedClaimsTest, TheHintButtonPaysAHintOnlyForAVideoWatchedToItsEnd) {
    auto* canvas = engine::GameObject::Create("Canvas", nullptr, std::make_unique<engine::RectTransform>());
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::TemplateLoader::Instantiate(
        "Assets/VantorelleGame/Bundles/Prefab/ViewWidgets/Level/PropsItemWidget.prefab", canvas->transform());
    ASSERT_NE(go, nullptr);
    auto* button = go->GetComponent<PropsItemWidget>();
    int uses = 0;
    button->InitWidget(
        EPropId::Hint, [] { return true; }, [&uses] { ++uses; });
    const int price = PlayerData::Instance().GetPropCostCoin(EPropId::Hint);
    for (const Outcome& o : kOutcomes) {
        SCOPED_TRACE(o.what);
        ASSERT_NO_FATAL_FAILURE(Videos(o));
        SetWallet(price - 1, 0); // one coin short: the button offers a video
        button->RefreshWidget();
        uses = 0;
        button->_btnWidget->Press();
        Seconds(static_cast<float>(AdsTestKit::VideoSeconds) + 0.3f);
        EXPECT_FALSE(AdsTestKit::Mediation().IsShowingFullScreen());
        EXPECT_EQ(uses, o.paid ? 1 : 0) << "the earned hint is used at once";
        const Wallet w = Stored();
        EXPECT_EQ(w.coins, price - 1) << "a video never costs coins";
        EXPECT_EQ(w.hints, 0) << "the earned hint is spent, no other is given";
        EXPECT_EQ(NoVideoToast(), !*o.viewer);
        ToastGone();
    }
}

TEST_F(RewardedClaimsTest, TheChestPaysItsMultipliedCoinsOnlyForAVideoWatchedToItsEnd) {
    for (const Outcome& o : kOutcomes) {
        SCOPED_TRACE(o.what);
        SetWallet(100, 2);
        ASSERT_NE(ShowChest({5, 8, 9, 10}, 20, 0), nullptr);
        ASSERT_EQ(ChestLogic()->CurrentMul(), 10) << "the pointer parked on the centre zone";
        ASSERT_NO_FATAL_FAILURE(Videos(o));
        Chest()->btn_ad_claim->onClick.Invoke();
        if (o.paid) {
            ASSERT_TRUE(StepUntil([] { return Chest() == nullptr; }, 400)) << "the popup pays and goes";
        } else {
            Seconds(static_cast<float>(AdsTestKit::VideoSeconds) + 0.3f);
            ASSERT_NE(Chest(), nullptr) << "the popup waits for another choice";
            EXPECT_TRUE(Chest()->btn_claim->gameObject()->activeSelf());
            EXPECT_EQ(NoVideoToast(), !*o.viewer);
        }
        EXPECT_FALSE(AdsTestKit::Mediation().IsShowingFullScreen());
        const Wallet w = Stored();
        EXPECT_EQ(w.coins, o.paid ? 100 + 20 * 10 : 100);
        EXPECT_EQ(w.hints, 2);
        if (Chest()) App::UI()->Close<ChestRewardView>();
        ASSERT_TRUE(StepUntil([] { return Chest() == nullptr; }, 120));
        ToastGone();
    }
}

} // namespace
