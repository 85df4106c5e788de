// The two set-ups of the start-up chain that act on remote values: the keywords step (new installs
// only, the mark kept, the keywords handed to the advertisement network with every load) and the
// A/B-test groups that become user properties after each fetch.
#include <filesystem>
#include <fstream>

#include "engine/cloud/AnalyticsService.h"
#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/LocalAdMediation.h"
#include "engine/core/AppConfig.h"
#include "engine/platform/PrefsStore.h"
#include "sdk/ABTestManager.h"
#include "sdk/KeywordsManager.h"
#include "sdk/OlvoSDK.h"
#include "support/SdkFixture.h"

namespace {

using Olvo::ABTestManager;
using Olvo::KeywordsManager;
using Olvo::OlvoSDK;

// Fixture that starts the SDK with given keyword rules and shows the result at two places: what
// the ad network holds now, and what its first load request carried.
class KeywordsAndABTestTest : public vt_test::SdkFixture {
protected:
    // Starts the SDK with the keywords step on and `rules` as the shipped "olvo_keywords" value.
    void Start(const std::string& rules) {
        // The services configuration and the consent answer are set before Init, so that the
        // start-up chain finds them.
        engine::AppConfig::Set(
            "sdk.servicesResource",
            WriteFile("olvo_services.json",
                      R"({"app_settings":{"bundle_id":"b"},"parameters":{"enable_keywords":true}})"));
        engine::AppConfig::Set("consent.answer", "accept");
        std::map<std::string, nlohmann::json> defaults;
        // With empty rules no default is given at all, which differs from giving an empty text.
        if (!rules.empty()) defaults[KeywordsManager::RemoteKey] = rules;
        auto config = Olvo::OlvoSDKInitConfig::Builder().SetDefaultRemoteData(&defaults).Build();
        OlvoSDK::Init(config, nullptr);
        ASSERT_TRUE(FramesUntil([] { return OlvoSDK::IsServiceReady(); }));
    }
    static std::vector<std::string> NetworkKeywords() {
        return engine::LocalAdMediation::Instance().TargetingKeywords();
    }
    // The keywords of the network's first load request ("none" when the line has none).
    static std::string FirstLoadKeywords() {
        for (auto& l :
             engine::cloud::ReadJsonLines(engine::cloud::DataFile(engine::LocalAdMediation::EventsFile)))
            if (l["event"] == "load") return l.contains("keywords") ? l["keywords"].dump() : "none";
        return "no load";
    }
};

TEST_F(KeywordsAndABTestTest, KeywordsTargetANewInstallWhoStaysMarkedAndReachEveryLoad) {
    // On day 0 and level 0 the first rule fits, as 0 is within its 3 days, and the second does
    // not, as 0 is below 50. The result is the two built-in keywords followed by "early".
    const std::string rules = R"([{"keyword":"early","max_days":3},{"keyword":"veteran","min_level":50}])";
    ASSERT_NO_FATAL_FAILURE(Start(rules));
    const std::vector<std::string> expected = {"lt:0", "b_level:0", "early"};
    EXPECT_EQ(KeywordsManager::Keywords(), expected);
    EXPECT_TRUE(Logged("[Keywords] 0.4.0 User is new installing. Mark user as target...."));
    EXPECT_TRUE(Logged("[Keywords] 0.4.0 is inited. LT:0"));
    EXPECT_EQ(NetworkKeywords(), expected);
    ASSERT_TRUE(FramesUntil([] { return OlvoSDK::IsAdsReady(); }));
    // Ads being ready does not yet mean a load was requested, so some frames are given for the
    // first one to be recorded.
    Frames(30);
    EXPECT_EQ(FirstLoadKeywords(), R"(["lt:0","b_level:0","early"])");

    // The next start is no new install, but the mark stays.
    Restart();
    // Emptied because the first start logged the marking message, and the check below needs to
    // know that the second start did not.
    log.clear();
    ASSERT_NO_FATAL_FAILURE(Start(rules));
    EXPECT_FALSE(OlvoSDK::IsNewUser());
    // The player no longer counts as new but gets the same keywords, so they depend on the stored
    // mark and not on the new-install test.
    EXPECT_EQ(KeywordsManager::Keywords(), expected);
    EXPECT_FALSE(Logged("Mark user as target"));
}

TEST_F(KeywordsAndABTestTest, APlayerFirstSeenAfterInstallIsSkippedAndBadRulesGiveTheBuiltInKeywords) {
    struct Case {
        const char* what;
        bool knownDevice; // the device id was made by an earlier run
        const char* rules;
        std::vector<std::string> keywords;
        const char* logged;
    };
    // The first case has usable rules but no new install, and gets no keywords at all. In the
    // other two the rules are refused as a whole: "max_days":"3" is a string, so even the keyword
    // "early" is dropped and only the built-in ones remain.
    const std::vector<Case> cases = {
        {"not a new install",
         true,
         R"([{"keyword":"early"}])",
         {},
         "User is not new installing. Skip user...."},
        {"rules that are no list",
         false,
         R"({"keyword":"early"})",
         {"lt:0", "b_level:0"},
         "[Keywords] unreadable olvo_keywords: not a list of rules"},
        {"a bound that is no integer",
         false,
         R"([{"keyword":"early","max_days":"3"}])",
         {"lt:0", "b_level:0"},
         "max_days is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Removes the mark and the device id left by the case before, as either would change the
        // outcome. The known device id is written after this and before the start, or it would be
        // deleted or come too late.
        engine::PrefsStore::DeleteAll();
        if (c.knownDevice) engine::PrefsStore::SetString("SavedDeviceId", "0123456789abcdef");
        log.clear();
        ASSERT_NO_FATAL_FAILURE(Start(c.rules));
        EXPECT_EQ(KeywordsManager::Keywords(), c.keywords);
        // The network must agree with the manager, also when the list is empty.
        EXPECT_EQ(NetworkKeywords(), c.keywords);
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
}

TEST_F(KeywordsAndABTestTest, EveryFetchMakesTheABGroupsUserPropertiesAndSkipsWhatIsNoGroupName) {
    // Two usable groups and three entries to leave out: a value with a space and an exclamation
    // mark, the bare prefix "ab_" with no name after it, and a key without the prefix.
    engine::AppConfig::Set("remoteConfig.source",
                           WriteFile("remote.json",
                                     R"({"ab_button":"green","ab_price":"b-2","ab_bad":"x y!",)"
                                     R"("ab_":"a","plain":"1"})"));
    OlvoSDK::Init(nullptr);
    // The groups are filled in only after a fetch has been handled, so a non-empty map marks the
    // moment to check.
    ASSERT_TRUE(FramesUntil([] { return !ABTestManager::Groups().empty(); }));
    EXPECT_EQ(ABTestManager::Groups(),
              (std::map<std::string, std::string>{{"ab_button", "green"}, {"ab_price", "b-2"}}));
    EXPECT_TRUE(Logged("[AB] --- <color=#88ff00>ABTest Init</color>"));
    EXPECT_TRUE(Logged("[AB] --- skipped ab_bad: not a group name"));
    std::ifstream in(engine::LocalAnalyticsService::UserPropertiesFile());
    auto properties = nlohmann::json::parse(in, nullptr, false);
    // Stops here if the file is missing or broken, because reading members of a discarded value
    // would throw.
    ASSERT_TRUE(properties.is_object());
    EXPECT_EQ(properties["cloud"]["ab_button"], "green");
    EXPECT_EQ(properties["cloud"]["ab_price"], "b-2");
    EXPECT_FALSE(properties["cloud"].contains("ab_bad"));
    EXPECT_FALSE(properties["cloud"].contains("plain"));
}

} // namespace
