// The attribution and social-network starts of the start-up chain on their local services: one
// attribution id per install, the advertising id and a launch deep link handed over, the two
// analytics channels flushed once their services answer, and no token or id written in the clear.
#include <fstream>

#include "engine/cloud/AnalyticsService.h"
#include "engine/cloud/AttributionService.h"
#include "engine/cloud/CloudCommon.h"
#include "engine/core/AppConfig.h"
#include "sdk/OlvoSDK.h"
#include "sdk/QZTConfig.h"
#include "support/SdkFixture.h"

namespace {

using Olvo::OlvoSDK;
using Olvo::QZTConfig;

// Fixture whose Start brings the SDK up with known ids and waits for the attribution answer. The
// deep link is collected from both of its routes, so a test can tell a link that came once from
// one that came twice or not at all.
class AttributionAndSocialTest : public vt_test::SdkFixture {
protected:
    // These values are long and distinctive, so the test can search the logs for them whole
    // without chance matches.
    const std::string token = "adj-secret-token-123456";
    const std::string appId = "fb-app-98765432";
    const std::string link = "vantorelle://level/3";

    // The settings must be in place before Init. An ASSERT in here leaves only this method, so
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Start() {
        engine::AppConfig::Set("sdk.adjustAndroidToken", token);
        engine::AppConfig::Set("sdk.fbAppId", appId);
        engine::AppConfig::Set("attribution.advertisingId", "gaid-1111-2222-3333");
        engine::AppConfig::Set("attribution.deeplink", link);
        // Reloads after the token and app id are set, so that the SDK settings are current when
        // Init runs.
        Olvo::OlvoSettings::Reload();
        OlvoSDK::Callbacks::SDK::OnDeeplinkCallback.Subscribe([this](std::string l) { raised.push_back(l); });
        auto config = Olvo::OlvoSDKInitConfig::Builder()
                          .SetOnAdjustDeeplinkCallback([this](std::string l) { handled.push_back(l); })
                          .Build();
        OlvoSDK::Init(config, nullptr);
        OlvoSDK::LogEvent("probe", nlohmann::json::object(), -1); // held until each channel's service answers
        // Two values are awaited, as one being filled in does not show that the other is. The few
        // frames after it let the remaining start-up work finish.
        ASSERT_TRUE(
            FramesUntil([] { return !QZTConfig::ADJUST_ID().empty() && !QZTConfig::ADJUST_ADID().empty(); }));
        Frames(5);
    }
    static bool HasProbe(const std::string& channel) {
        for (auto& e : engine::cloud::ReadJsonLines(engine::LocalAnalyticsService::EventsFile(channel)))
            if (e["name"] == "probe") return true;
        return false;
    }
    // Reads the id straight from the service's own file, giving a value to compare with that does
    // not pass through the SDK. A missing or unreadable file gives "".
    static std::string StoredAdid() {
        std::ifstream in(engine::LocalAttributionService::IdFile());
        auto j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() ? j.value("adid", "") : "";
    }
    std::vector<std::string> raised, handled;
};

TEST_F(AttributionAndSocialTest, OneAttributionIdPerInstallTheAdvertisingIdAndTheLaunchDeepLinkReachTheGame) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string adid = QZTConfig::ADJUST_ID();
    EXPECT_EQ(adid, StoredAdid());
    EXPECT_EQ(OlvoSDK::AdjustId(), adid);
    EXPECT_EQ(OlvoSDK::GSADID(), "gaid-1111-2222-3333");
    EXPECT_EQ(QZTConfig::ADJUST_IDFA(), "not_set") << "no vendor or advertising ids of other platforms here";
    // Both lists must hold the link exactly once, so a second delivery would fail too.
    EXPECT_EQ(handled, std::vector<std::string>{link}) << "the start options' handler";
    EXPECT_EQ(raised, std::vector<std::string>{link}) << "and the SDK's event";
    std::ifstream in(engine::LocalAnalyticsService::UserPropertiesFile());
    auto properties = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(properties["cloud"]["adjust_id"], adid);
    EXPECT_EQ(properties["cloud"]["ad_id"], "gaid-1111-2222-3333");
    EXPECT_TRUE(HasProbe("attribution")) << "flushed once the attribution service answered";
    EXPECT_TRUE(HasProbe("social")) << "flushed once the social service answered";

    // The secrets and ids never appear whole in the logs or the services' records.
    std::vector<std::string> lines = log;
    for (const auto* file : {"Attribution/attribution_events.jsonl", "Social/social_events.jsonl"})
        for (auto& l : engine::cloud::ReadJsonLines(engine::cloud::DataFile(file)))
            lines.push_back(l.dump());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(adid), std::string::npos) << line;
        EXPECT_EQ(line.find("gaid-1111-2222-3333"), std::string::npos) << line;
    }
    // The masked form must be present. Otherwise the search above would also pass if the start had
    // logged nothing at all.
    EXPECT_TRUE(Logged("[Attribution] start: token " + engine::cloud::MaskId(token)));
    EXPECT_TRUE(Logged("[Social] initialize: app " + engine::cloud::MaskId(appId)));

    Restart();
    // Both lists belong to the fixture and keep their contents over a restart, so they are emptied
    // before the second start adds to them.
    raised.clear();
    handled.clear();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(QZTConfig::ADJUST_ID(), adid) << "the install keeps its attribution id";
}

} // namespace
