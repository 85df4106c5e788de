// The interstitial gate on the game clock held by the fixture: its rules in their order (no-ads
// flag, switch, player level, cool-down with the clock moved back, service not started, nothing
// loaded), each refusal named in the SDK log, and the stamp that a dismissed interstitial leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameInterADRemoteConfig.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/support/GameFixture.h"
#include "game/data/support/RemoteValues.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/Log.h"
#include "sdk/OlvoSDK.h"
#include "support/AdsTestKit.h"

namespace {

using vt_test::AdsTestKit;

// Shared set-up for the gate tests: Serve replaces the remote configuration and Ads restarts the
// advertisement service in a chosen state. Both can be called again within one test, which lets a
// table of cases run on a single engine.
class InterstitialGateTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadRecords();
        Olvo::Log::SetLevel(Olvo::LogLevel::Max); // refusals are warnings
    }
    void TearDown() override {
        testsupport::ResetRemote();
        GameFixture::TearDown();
    }
    static void Serve(bool enable, int passLevel, int coldTime) {
        testsupport::SetRemoteValues(
            {{"inter_ad_config",
              nlohmann::json{{"enable", enable}, {"pass_level", passLevel}, {"cold_time", coldTime}}
                  .dump()}});
        // Reset once the new values are in place, so that a configuration read for an earlier case
        // does not carry over into the next check.
        RemoteConfig::Reset();
    }
    // The advertisement service started with every unit loaded, or none at all.
    void Ads(bool started, bool loaded) {
        // Stopping first gives every call the same starting point, whatever the previous case left
        // running. With started false the helper ends here and loaded is not looked at.
        AdsTestKit::Stop();
        if (!started) return;
        // Armed before the frames below run, so that the load made during start-up is the one that
        // fails.
        if (!loaded) AdsTestKit::Mediation().FailNextLoad(engine::AdFormat::Interstitial);
        AdsTestKit::Start("watch");
        Frames(static_cast<int>(AdsTestKit::ReadySeconds * 60));
        // A fatal assertion leaves only this helper, not the test that called it; callers
        // therefore wrap Ads in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(Olvo::OlvoSDK::IsInterstitialAdReady(), loaded);
    }
};

TEST_F(InterstitialGateTest, RulesApplyInOrderAndEachRefusalIsNamed) {
    struct Case {
        const char* what;
        bool removeAds, enable;
        int level;
        int64_t lastStamp; // the last interstitial, against now = 1000
        bool started, loaded;
        bool open;
        const char* reason; // "" when open
        int64_t stampAfter; // the stored stamp after the check
    };
    // Served values are pass level 4 and a cool-down of 60, with the clock at 1000. Level 4 is
    // enough, level 3 is not. A stamp of 941 is 59 seconds old and refused; 940 is 60 seconds old
    // and opens. A stamp of 1005 lies in the future, so the check refuses and rewrites it to 1000.
    // In the row without a started service nothing is loaded either, and the reason named shows
    // which of the two rules is asked first.
    const std::vector<Case> cases = {
        {"every rule passes", false, true, 4, 900, true, true, true, "", 900},
        {"no-ads player", true, true, 9, 0, true, true, false, "去广告用户,不需要播放插屏广告", 0},
        {"switched off", false, false, 9, 0, true, true, false, "reason:广告配置未开启", 0},
        {"one level short", false, true, 3, 0, true, true, false,
         "reason:未达到开启关卡 playerLevel:3, configLevel:4", 0},
        {"cool-down one second short", false, true, 4, 941, true, true, false, "reason:冷却时间未到", 941},
        {"cool-down just over", false, true, 4, 940, true, true, true, "", 940},
        {"clock moved back", false, true, 4, 1005, true, true, false,
         "reason:时间被调整，重置上次播放插屏时间", 1000},
        {"service not started", false, true, 4, 0, false, false, false, "reason:广告未初始化好", 0},
        {"nothing loaded", false, true, 4, 0, true, false, false, "reason:广告未准备好", 0},
    };
    now = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(c.enable, 4, 60);
        ASSERT_NO_FATAL_FAILURE(Ads(c.started, c.loaded));
        PlayerData::Instance().is_remove_ad = c.removeAds;
        PlayerData::Instance().b_level = c.level;
        // Written for every case, because the row with the clock moved back leaves its own stamp
        // behind.
        LocalData::Instance().UpdateInterstitialTime(c.lastStamp);
        // Opened after the set-up, so that only lines logged by the check itself are searched.
        engine::LogCapture log;
        EXPECT_EQ(OlvoSDKService::IsCanShowInterAD(), c.open);
        if (*c.reason) {
            EXPECT_TRUE(log.Contains(c.reason)) << c.reason;
        }
        if (c.open) {
            EXPECT_FALSE(log.Contains("无法播放插屏"));
        }
        // A check leaves the stamp as it was, open or refused, except when the stamp lies ahead of
        // the clock.
        EXPECT_EQ(LocalData::Instance().last_play_interstitial_time, c.stampAfter);
    }
}

TEST_F(InterstitialGateTest, ADismissedInterstitialStartsTheCoolDownAndAClockMovedBackRestartsIt) {
    // Pass level 0 keeps the player's level out of this test; only the cool-down and the state of
    // the advertisement decide.
    Serve(true, 0, 60);
    ASSERT_NO_FATAL_FAILURE(Ads(true, true));
    now = 1000;
    // At 1000 a stamp of 0 is far older than the 60 second cool-down, so the first offer opens.
    LocalData::Instance().UpdateInterstitialTime(0);
    int done = 0;
    OlvoSDKService::TryShowInterAD("main_end", [&] { ++done; });
    Frames(2);
    EXPECT_TRUE(AdsTestKit::Mediation().IsShowingFullScreen());
    EXPECT_EQ(done, 0) << "the caller goes on once the interstitial is over";
    // The extra 0.2 seconds leave room for the dismissal after the video's own length.
    Frames(static_cast<int>((AdsTestKit::VideoSeconds + 0.2) * 60));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(LocalData::Instance().last_play_interstitial_time, 1000) << "the dismissal stamps";
    // Without a loaded successor the steps expected to open would be refused as not ready.
    Frames(static_cast<int>(AdsTestKit::ReadySeconds * 60)); // the next one loads

    struct Step {
        int64_t now;
        bool open;
        int remain;
    };
    // 1060 opens; the clock then moves back to 995: refused, and the minute runs again from 995.
    const std::vector<Step> steps = {{1000, false, 60}, {1059, false, 1}, {1060, true, 0}, {1200, true, 0},
                                     {995, false, 60},  {1054, false, 1}, {1055, true, 0}};
    // The steps build on each other through the stored stamp. From the dismissal at 1000 the
    // cool-down ends at 1060, so 1059 leaves 1 second. The check at 995 moves the stamp to 995,
    // which puts the new end at 1055.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        now = s.now;
        // The gate is asked before the remaining time because the check is what rewrites a stamp
        // from the future; the 60 seconds expected at 995 are counted from the rewritten one.
        EXPECT_EQ(OlvoSDKService::IsCanShowInterAD(), s.open);
        EXPECT_EQ(OlvoSDKService::GetInterADColdRemainTime(), s.remain) << "never below 0";
    }

    // A refused offer lets the caller go on at once and stamps nothing.
    now = 1056;
    // Only 6 of the 60 seconds have passed, so the cool-down refuses although an advertisement is
    // loaded.
    LocalData::Instance().UpdateInterstitialTime(1050);
    done = 0;
    OlvoSDKService::TryShowInterAD("gohome", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(AdsTestKit::Mediation().IsShowingFullScreen());
    EXPECT_EQ(LocalData::Instance().last_play_interstitial_time, 1050);
}

TEST_F(InterstitialGateTest,
       AnInterstitialThatCannotShowLetsTheCallerGoOnStampsNothingAndTakesTheWarningBack) {
    Serve(true, 0, 60);
    ASSERT_NO_FATAL_FAILURE(Ads(true, true));
    now = 1000;
    LocalData::Instance().UpdateInterstitialTime(0);
    std::vector<std::string> timeline;
    App::Event()->AddEvent(GameConst::Event_ShowADSwitch2Background,
                           EventDelegate<>([&] { timeline.push_back("switch"); }));
    App::Event()->AddEvent(GameConst::Event_ShowADSwitch2BackgroundCancel,
                           EventDelegate<>([&] { timeline.push_back("cancel"); }));
    // The gate opens and an advertisement is loaded; the failure comes only at display. By then
    // the "switch" event has gone out, which is why a "cancel" has to follow it.
    AdsTestKit::Mediation().FailNextDisplay(engine::AdFormat::Interstitial);
    OlvoSDKService::TryShowInterAD("main_start", [&] { timeline.push_back("done"); });
    Frames(10);
    EXPECT_FALSE(AdsTestKit::Mediation().IsShowingFullScreen());
    EXPECT_EQ(timeline, (std::vector<std::string>{"switch", "cancel", "done"}))
        << "the level screen's warning is taken back before the caller goes on";
    EXPECT_EQ(LocalData::Instance().last_play_interstitial_time, 0) << "no cool-down for what never showed";
}

} // namespace
