/*
 * Plays rewarded videos to each of their possible ends and checks which callbacks run, in what
 * order, and whether the player sees the "not ready" tip. The first test goes through the game's
 * TryShowRadAD, the second calls the SDK's ShowRewardAd directly. Time passes only when a test
 * steps it with Seconds, so the state right after an offer and the state after the video can be
 * compared separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "game/screens/popups/PopupsFixture.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/OlvoSDK.h"
#include "support/AdsTestKit.h"

namespace {

using vt_test::AdsTestKit;

// Rewarded videos through the game-side service over the simulated mediation; the timeline records
// the level screen's warning (and its taking back) and the callbacks in the order they came.
class RewardedAdTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        App::Event()->AddEvent(GameConst::Event_ShowADSwitch2Background,
                               EventDelegate<>([this] { timeline.push_back("switch"); }));
        App::Event()->AddEvent(GameConst::Event_ShowADSwitch2BackgroundCancel,
                               EventDelegate<>([this] { timeline.push_back("cancel"); }));
    }
    // The failure reason is appended to the entry, so the table checks the wording handed to the
    // caller as well as the order.
    void Offer() {
        OlvoSDKService::TryShowRadAD(
            "dally_rewarded", [this] { timeline.push_back("reward"); },
            [this](std::string reason) { timeline.push_back("failed:" + reason); });
    }
    std::vector<std::string> timeline;
};

TEST_F(RewardedAdTest, TheVideoPaysOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* what;
        const char* viewer; // "" starts no advertisement service
        bool failDisplay;
        // atOnce is compared before any time passes, atEnd once the video's length is over. The
        // "switch" warning is already there at once, even for a video that then fails to display.
        std::vector<std::string> atOnce, atEnd;
        bool toast;
    };
    const std::vector<Case> cases = {
        {"watched to the end", "watch", false, {"switch"}, {"switch", "reward"}, false},
        {"closed early",
         "close",
         false,
         {"switch"},
         {"switch", "cancel", "failed:the video was closed before its end"},
         false},
        {"failed to display",
         "watch",
         true,
         {"switch"},
         {"switch", "cancel", "failed:fail next display"},
         false},
        {"none loaded", "", false, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own viewer behaviour, and the last one needs no service at all, so
        // the previous service must go first.
        AdsTestKit::Stop();
        if (*c.viewer) {
            AdsTestKit::Start(c.viewer);
            Seconds(AdsTestKit::ReadySeconds);
            ASSERT_TRUE(Olvo::OlvoSDK::IsRewardAdReady());
        }
        // Armed once the video is loaded, so the failure strikes at display and not at load.
        if (c.failDisplay) AdsTestKit::Mediation().FailNextDisplay(engine::AdFormat::Rewarded);
        // The fixture keeps one timeline for all cases; entries of the previous case would
        // otherwise count here.
        timeline.clear();
        Offer();
        EXPECT_EQ(timeline, c.atOnce);
        Seconds(AdsTestKit::VideoSeconds + 0.2f);
        EXPECT_EQ(timeline, c.atEnd);
        EXPECT_FALSE(AdsTestKit::Mediation().IsShowingFullScreen());
        TipView* tip = TipUtil::View();
        // View may return null, and a visible tip counts only if it shows this very text.
        const bool toast =
            tip && tip->IsActive() && tip->CurrentText() == ILUtil::Translate("tip/ad_no_ready");
        EXPECT_EQ(toast, c.toast);
        Seconds(2); // the toast goes
    }
}

TEST_F(RewardedAdTest, AVideoAskedForWhileNoneIsReadyCallsNothingAndAsksForAnother) {
    AdsTestKit::Start("watch");
    // Armed before time moves on, so the first load fails; the failure covers that one load, and
    // the request made further down succeeds.
    AdsTestKit::Mediation().FailNextLoad(engine::AdFormat::Rewarded);
    Seconds(AdsTestKit::ReadySeconds);
    // The service is up and just the video is missing, so the request below is turned down for
    // want of a video, not because the start is incomplete.
    ASSERT_TRUE(Olvo::OlvoSDK::IsAdsReady());
    ASSERT_FALSE(Olvo::OlvoSDK::IsRewardAdReady());
    engine::LogCapture log;
    bool called = false;
    // Both callbacks set the same flag, since neither success nor failure is reported in this
    // case.
    Olvo::OlvoSDK::ShowRewardAd(
        "main_hint", [&] { called = true; }, [&](std::string) { called = true; });
    Seconds(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("[Olvo] RewardAd is not ready. Call <OlvoSDk.LoadRewardAd> again."));
    EXPECT_TRUE(log.Contains("[Olvo] LoadRewardAd"));
    EXPECT_TRUE(Olvo::OlvoSDK::IsRewardAdReady()) << "the new request loaded one";
}

} // namespace
