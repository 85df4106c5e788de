/*
 * Drives the SDK facade's advertising, consent, notification and push paths by running engine
 * frames, then reads the outcome from callbacks, captured log lines, the mediation's event file
 * and stored preferences. The fixture gives each test a temporary data folder, short advertisement
 * timings and an SDK whose options are set but whose scheduled start-up steps have been dropped. A
 * test therefore starts the part it needs itself: StartAds for the service alone, StartConsentFlow
 * for the consent step and its timer, or a new Init for the whole chain. Facade and services are
 * shared by the whole process, so the tables of cases reset them at the head of a pass where an
 * earlier one could show through.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/LocalAdMediation.h"
#include "engine/cloud/LocalConsentService.h"
#include "engine/cloud/LocalNotificationAgent.h"
#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"
#include "sdk/ADService.h"
#include "sdk/OlvoSDK.h"
#include "support/FreshEngine.h"

using namespace engine;
using Olvo::OlvoSDK;

namespace {

// The facade's advertisements, consent step and notification permission on a running engine with
// its own data folder and the local services on short timings.
class OlvoSDKAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the XXXXXX, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/vt_sdkads_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        vt_test::StartEngineOn(dir);
        SceneManager::SetActiveScene(SceneManager::CreateScene("Main"));
        // Clearing comes before the settings below, because it would wipe them too.
        AppConfig::Clear();
        AppConfig::Set("ads.initSeconds", 0.0);
        AppConfig::Set("ads.loadSeconds", 0.1);
        AppConfig::Set("ads.rewardedSeconds", 0.5);
        AppConfig::Set("ads.interstitialSeconds", 0.5);
        AppConfig::Set("ads.viewer", "watch");
        OlvoSDK::ResetAdsForTests();
        OlvoSDK::Callbacks::ClearAll();
        RemoteConfigService::Instance().Reset();
        RemoteConfigService::Instance().SetCacheFile("");
        OlvoSDK::Init(Olvo::OlvoSDKInitConfig::Builder().Build(), nullptr); // the options only
        OlvoSDK::ResetAdsForTests(); // drop what the start-up steps scheduled
    }
    // What a test leaves in the shared objects would reach the next one, so advertisements,
    // callbacks, remote values and settings are all cleared. The folder goes last, once the engine
    // running on it has stopped.
    void TearDown() override {
        OlvoSDK::ResetAdsForTests();
        OlvoSDK::Callbacks::ClearAll();
        RemoteConfigService::Instance().Reset();
        AppConfig::Clear();
        vt_test::StopEngine();
        std::filesystem::remove_all(dir);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Instance().RunFrame();
    }
    // Sixty frames make one second. Adding 0.5 before the cast rounds to the nearest frame, so
    // 0.15 s gives 9 frames and a product just below a whole number does not lose one.
    static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // With no start delay and 0.1 s loads, the 18 frames run here are enough for the first
    // advertisements to be ready when it returns.
    static void StartAds() {
        OlvoSDK::StartAdService(std::nullopt);
        Seconds(0.3);
    }
    // Reads the whole event file anew at each call and keeps the entries that match both values,
    // in file order. A missing field counts as an empty string, so such an entry matches no real
    // name.
    std::vector<nlohmann::json> AdEvents(const std::string& event, const std::string& format) const {
        std::vector<nlohmann::json> out;
        for (auto& e : cloud::ReadJsonLines(dir + "/" + LocalAdMediation::EventsFile))
            if (e.value("event", "") == event && e.value("format", "") == format) out.push_back(e);
        return out;
    }
    std::string dir;
};

TEST_F(OlvoSDKAdsTest, TheServiceStartsAtTheConsentTimerUnlessTheAnswerComesFirst) {
    struct Case {
        const char* what;
        const char* services; // remote "olvo_services", "" for none
        const char* answer;   // "consent.answer"
        double startsAt;      // seconds after the consent step
    };
    const std::vector<Case> cases = {
        {"no services configuration: 1 s", "", "", 1.0},
        {"compliance on: 10 s", R"({"parameters":{"ads_compliance":true}})", "", 10.0},
        {"compliance off: 1 s", R"({"parameters":{"ads_compliance":false}})", "", 1.0},
        {"an answer after 0.2 s starts it then", "", "accept", 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OlvoSDK::ResetAdsForTests();
        // The service's state and its stored answer both have to go: a stored answer is reported
        // without a dialog and would start the service early in the next case.
        LocalConsentService::Instance().Reset();
        std::filesystem::remove_all(dir + "/Consent");
        RemoteConfigService::Instance().SetDefaults(
            *c.services ? std::map<std::string, std::string>{{"olvo_services", c.services}}
                        : std::map<std::string, std::string>{});
        AppConfig::Set("consent.answer", c.answer);
        LogCapture log;
        OlvoSDK::StartConsentFlow();
        // The start is bracketed from 0.1 s before to 0.05 s after the expected moment. For the 10
        // s case the log is checked at 9.9 s and at 10.05 s.
        Seconds(c.startsAt - 0.1);
        EXPECT_EQ(log.Count("[Olvo] StartAdService"), 0);
        Seconds(0.15);
        EXPECT_EQ(log.Count("[Olvo] StartAdService"), 1);
        // Eleven more seconds outlast even the 10 s timer, so a second start by whichever of timer
        // and answer comes later would be counted.
        Seconds(11);
        EXPECT_EQ(log.Count("[Olvo] StartAdService"), 1) << "the later of timer and answer does nothing";
        EXPECT_TRUE(OlvoSDK::IsAdsReady());
        LocalConsentService::Instance().Answer(false); // a dialog still up is dismissed
    }
}

TEST_F(OlvoSDKAdsTest, ConsentIsAskedOnceStoredAndAdsStayNonPersonalisedUntilGiven) {
    int results = 0;
    // The handler holds a reference to a local of this test, which is fine because TearDown clears
    // the callbacks. The same code is expected for an answer given in the dialog and for one read
    // back from the store.
    OlvoSDK::Callbacks::ConsentFlow::OnConsentResult.Subscribe([&results](int code) {
        EXPECT_EQ(code, 3);
        ++results;
    });
    OlvoSDK::StartConsentFlow();
    Frames(2);
    ASSERT_NE(LocalConsentService::Instance().Dialog(), nullptr)
        << "no answer set: the dialog asks the player";
    Seconds(1.1);
    EXPECT_TRUE(OlvoSDK::IsAdsReady()) << "the timer started the service while the dialog waits";
    EXPECT_FALSE(LocalAdMediation::Instance().PersonalizedAds());
    LocalConsentService::Instance().Answer(true);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(LocalConsentService::Instance().Dialog(), nullptr);
    OlvoSDK::StartConsentFlow();
    Seconds(1.1);
    EXPECT_EQ(results, 1) << "the consent dialog is started once a run";

    // Next run: the stored answer is reported without a dialog and the requests are personalised.
    OlvoSDK::ResetAdsForTests();
    // The reset above lifts the once-a-run limit but leaves the answer file in place. That is why
    // this call reports a second result and opens no dialog.
    OlvoSDK::StartConsentFlow();
    Frames(3);
    EXPECT_EQ(LocalConsentService::Instance().Dialog(), nullptr);
    EXPECT_EQ(results, 2);
    Frames(2);
    EXPECT_TRUE(LocalAdMediation::Instance().PersonalizedAds());
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + LocalConsentService::StoreFile));
}

TEST_F(OlvoSDKAdsTest, ABannerRequestMadeBeforeTheServiceStartedIsAppliedWhenItStarts) {
    struct Case {
        const char* what;
        // A plain function pointer suffices, since the lambdas below capture nothing. The second
        // one joins its two calls with a comma, which runs them from left to right.
        void (*request)();
        bool visible;
    };
    const std::vector<Case> cases = {
        {"show", [] { OlvoSDK::ShowBanner(""); }, true},
        {"show, then hide", [] { OlvoSDK::ShowBanner(""), OlvoSDK::HideBanner(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OlvoSDK::ResetAdsForTests();
        c.request();
        // A waiting request is a non-zero code, and that holds for a hide as well as a show.
        // Starting the service applies the latest request and sets the code back to 0.
        EXPECT_NE(OlvoSDK::PreBannerAction(), 0);
        StartAds();
        EXPECT_EQ(OlvoSDK::PreBannerAction(), 0);
        EXPECT_EQ(Olvo::ADService::Instance().IsBannerVisible(), c.visible);
        // The service's own flag and the strip object in the mediation are checked separately, so
        // the two cannot drift apart unnoticed.
        EXPECT_EQ(LocalAdMediation::Instance().BannerStrip() != nullptr, c.visible);
    }
}

TEST_F(OlvoSDKAdsTest, ShowsBeforeTheServiceStartedDoNothingAndCallNothing) {
    int calls = 0;
    LogCapture log;
    OlvoSDK::ShowInterstitialAd(
        "main_end", [&] { ++calls; }, [&](std::string) { ++calls; });
    OlvoSDK::ShowRewardAd(
        "main_hint", [&] { ++calls; }, [&](std::string) { ++calls; });
    // Two seconds exceed a 0.1 s load plus a 0.5 s advertisement, so a show that was merely
    // postponed would come to light here.
    Seconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(LocalAdMediation::Instance().IsShowingFullScreen());
    EXPECT_EQ(log.Count("[Olvo] [SDK] Ads is not ready. Call <OlvoSDk.StartAdService> first."), 2);
}

TEST_F(OlvoSDKAdsTest, FailedLoadsAreRetriedAfterDoublingDelaysUpToACeilingThenLeftAlone) {
    // With a fill rate of 0 each load fails, which keeps the retry chain going to its end.
    AppConfig::Set("ads.fillRate", 0.0);
    StartAds();
    // The delays add up to 2 + 4 + 8 + 16 + 32 + 64 = 126 s, plus 0.1 s for each load, so 400 s
    // covers the whole chain with room to spare.
    Seconds(400);
    const auto loads = AdEvents("load", "rewarded");
    ASSERT_EQ(loads.size(), 1u + Olvo::ADService::MaxLoadRetries) << "the first load and its retries";
    std::vector<double> gaps;
    for (size_t i = 1; i < loads.size(); ++i)
        gaps.push_back(loads[i]["t"].get<double>() - loads[i - 1]["t"].get<double>());
    // One entry for each retry, indexed by gap below: a change of MaxLoadRetries needs a matching
    // change here. The first gap is expected at 2 + 0.1 = 2.1 s, give or take three frames.
    const std::vector<double> retryDelays = {2, 4, 8, 16, 32, 64};
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], retryDelays[i] + 0.1, 0.05) << "retry " << i + 1 << " (after the 0.1 s load)";
    Seconds(400);
    EXPECT_EQ(AdEvents("load", "rewarded").size(), loads.size()) << "no retry after the last one";

    // A show that finds nothing ready asks anew, and the count starts again.
    AppConfig::Set("ads.fillRate", 1.0);
    OlvoSDK::ShowRewardAd("main_hint", nullptr, nullptr);
    Seconds(0.2);
    EXPECT_TRUE(OlvoSDK::IsRewardAdReady());
}

TEST_F(OlvoSDKAdsTest, AFullScreenAdvertisementThatCannotShowRunsTheFailurePathOnly) {
    StartAds();
    std::vector<std::string> calls;
    // Arms one failure for one format. The rewarded advertisement needs its own call, and the
    // loads that follow are not affected.
    LocalAdMediation::Instance().FailNextDisplay(AdFormat::Interstitial);
    OlvoSDK::ShowInterstitialAd(
        "main_end", [&] { calls.push_back("dismissed"); },
        [&](std::string e) { calls.push_back("failed:" + e); });
    LocalAdMediation::Instance().FailNextDisplay(AdFormat::Rewarded);
    OlvoSDK::ShowRewardAd(
        "main_hint", [&] { calls.push_back("rewarded"); },
        [&](std::string e) { calls.push_back("video:" + e); });
    Frames(2);
    // Comparing the whole list proves the order of the two failures and also that neither the
    // dismiss nor the reward action ran.
    EXPECT_EQ(calls, (std::vector<std::string>{"failed:fail next display", "video:fail next display"}));
    EXPECT_FALSE(Olvo::ADService::Instance().IsShowingFullScreen());
    Seconds(0.3);
    EXPECT_TRUE(OlvoSDK::IsInterstitialAdReady()) << "a new one is loaded at once";
    EXPECT_TRUE(OlvoSDK::IsRewardAdReady());
    // Without a failure path the dismiss action stands in, so a caller waiting for it goes on.
    LocalAdMediation::Instance().FailNextDisplay(AdFormat::Interstitial);
    OlvoSDK::ShowInterstitialAd("main_end", [&] { calls.push_back("dismissed"); });
    Frames(2);
    EXPECT_EQ(calls.back(), "dismissed");
}

TEST_F(OlvoSDKAdsTest, TheNotificationPermissionIsAskedAfterConsentOnlyWhenTheOptionsSaySo) {
    struct Case {
        bool automatic;
        const char* before;
        int requests;
        bool token;
    };
    // The third case starts with the permission granted: nothing is asked, and no token is stored
    // either.
    for (const Case& c : {Case{true, "not_determined", 1, true}, Case{false, "not_determined", 0, false},
                          Case{true, "granted", 0, false}}) {
        SCOPED_TRACE(std::string(c.automatic ? "automatic, " : "by hand, ") + c.before);
        OlvoSDK::ResetAdsForTests();
        // The token of the first case would otherwise still be in the preferences and spoil the
        // check of the later ones.
        PrefsStore::DeleteKey("QZT_PUSH_TOKEN");
        // A refusal is enough: the permission step follows the consent answer, whichever way it
        // went.
        AppConfig::Set("consent.answer", "deny");
        AppConfig::Set("notifications.permission", c.before);
        AppConfig::Set("push.token", "push-token-abcdef123456");
        // Unlike in SetUp, no reset follows this Init, so its scheduled steps, consent and then
        // permission, do run during the 3 s below.
        OlvoSDK::Init(Olvo::OlvoSDKInitConfig::Builder().SetAutoNotificationPermission(c.automatic).Build(),
                      nullptr);
        Seconds(3);
        EXPECT_EQ(LocalNotificationAgent::Instance().RequestCount(), c.requests);
        EXPECT_EQ(PrefsStore::GetString("QZT_PUSH_TOKEN") == "push-token-abcdef123456", c.token);
        if (c.requests) {
            EXPECT_EQ(OlvoSDK::NotiStatue(), "granted");
        }
    }
}

TEST_F(OlvoSDKAdsTest, PushSwitchUploadsAreRetriedAfterDoublingDelaysAndGiveUpAtTheCeiling) {
    const std::string file = dir + "/Olvo/device_info.jsonl";
    struct Case {
        int failures;
        // Seconds to wait. With two failures the third attempt comes at 1 + 2 = 3 s, just inside
        // 3.2 s; the full chain of six delays ends after 63 s, well inside 200 s.
        double after;
        bool uploaded;
    };
    // Retries after 1, 2, 4, 8, 16, 32 s: two failures are mended 3 s on; a hundred are given up.
    for (const Case& c : {Case{2, 3.2, true}, Case{100, 200, false}}) {
        SCOPED_TRACE(c.failures);
        // The upload is recognised by this file's existence, so one left by the previous case has
        // to go first.
        std::filesystem::remove(file);
        AppConfig::Set("push.uploadFailures", c.failures);
        LogCapture log;
        OlvoSDK::SetPushNotificationEnabled(true);
        Seconds(c.after);
        EXPECT_EQ(std::filesystem::exists(file), c.uploaded);
        EXPECT_EQ(log.Contains("[Olvo] [SDK] --- Set Push Enabled: True success"), c.uploaded);
        if (!c.uploaded) {
            EXPECT_TRUE(log.Contains("no upload after 6 retries"));
        }
    }
}

} // namespace
