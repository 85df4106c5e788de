#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/screens/popups/PopupsFixture.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/OlvoSDK.h"

namespace {

// Rewarded videos through the game-side service, with the stand-in's outcome set per case; the
// timeline records the level screen's warning and the callbacks in the order they came.
class RewardedAdTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        App::Event()->AddEvent(GameConst::Event_ShowADSwitch2Background,
                               EventDelegate<>([this] { timeline.push_back("switch"); }));
    }
    void Offer() {
        OlvoSDKService::TryShowRadAD(
            "dally_rewarded", [this] { timeline.push_back("reward"); },
            [this](std::string reason) {
                timeline.push_back("failed:" + std::string(reason.empty() ? "" : "reason"));
            });
    }
    std::vector<std::string> timeline;
};

TEST_F(RewardedAdTest, TheVideoEndsLaterWithTheOutcomeTheSettingNames) {
    struct Case {
        const char* outcome; // "" leaves the setting unset
        std::vector<std::string> atOnce, atEnd;
        bool toast;
    };
    const std::vector<Case> cases = {
        {"", {"switch"}, {"switch", "reward"}, false},
        {"granted", {"switch"}, {"switch", "reward"}, false},
        {"refused", {"switch"}, {"switch", "failed:reason"}, false},
        {"unavailable", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        engine::AppConfig::Clear();
        if (*c.outcome) engine::AppConfig::Set("ads.rewardedResult", c.outcome);
        timeline.clear();
        Offer();
        EXPECT_EQ(timeline, c.atOnce);
        Seconds(Olvo::OlvoSDK::RewardedSeconds + 0.2f);
        EXPECT_EQ(timeline, c.atEnd);
        TipView* tip = TipUtil::View();
        const bool toast =
            tip && tip->IsActive() && tip->CurrentText() == ILUtil::Translate("tip/ad_no_ready");
        EXPECT_EQ(toast, c.toast);
        Seconds(2); // the toast goes
    }
}

TEST_F(RewardedAdTest, AVideoAskedForWhileNoneIsReadyCallsNothingAndAsksForAnother) {
    engine::AppConfig::Set("ads.rewardedResult", "unavailable");
    engine::LogCapture log;
    bool called = false;
    Olvo::OlvoSDK::ShowRewardAd(
        "main_hint", [&] { called = true; }, [&](std::string) { called = true; });
    Seconds(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("[Olvo] RewardAd is not ready. Call <OlvoSDk.LoadRewardAd> again."));
    EXPECT_TRUE(log.Contains("[Olvo] LoadRewardAd"));
}

} // namespace
