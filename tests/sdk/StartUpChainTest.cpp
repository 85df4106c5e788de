/*
 * Checks the SDK's start-up: the order of its numbered log lines under different conditions, then
 * what it logs and stores about the player, and how sign-in behaves over restarts and failures.
 * Init does its synchronous part and calls back before it returns, while the services answer on
 * later frames, so the tests step frames until a condition holds. The chain test takes its
 * conditions and expected lines from a table, whose sequences are put together by Chain.
 */
#include <algorithm>

#include "engine/cloud/CloudServices.h"
#include "engine/core/AppConfig.h"
#include "engine/platform/PrefsStore.h"
#include "sdk/OlvoSDK.h"
#include "sdk/OlvoSDKModel.h"
#include "sdk/OlvoSettings.h"
#include "sdk/QZTConfig.h"
#include "sdk/RemoteConfigManager.h"
#include "support/SdkFixture.h"

namespace {

using Olvo::OlvoSDK;

struct ChainCase {
    const char* name;
    bool dependencies;            // the cloud suite's dependency check
    bool servicesResource;        // the shipped services configuration is there
    // Left empty, the default key is used.
    const char* customServiceKey; // the start options' custom key
    const char* remote;           // the remote source document ("" none)
    // Compared as a whole, so a surplus line fails as much as a missing or misplaced one. The two
    // lists below hold parts of lines, such as "#4.1", to look for anywhere in the log.
    std::vector<std::string> lines;
    std::vector<std::string> alsoLogged;
    std::vector<std::string> neverLogged;
};

const std::string kServices =
    R"({"app_settings":{"bundle_id":"com.vantorelle.hiddenobjects","privacy_url":"https://p.example/privacy"},)"
    R"("parameters":{"cdn_host":"cdn.example"}})";

// GoogleTest finds this by the argument's type and uses it to print a case; without it a failure
// would show the struct as raw bytes.
void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

using SdkTest = vt_test::SdkFixture;

// Joins the SDK fixture's helpers with the parameter access that TEST_P needs.
class StartUpChainTest : public vt_test::SdkFixture, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(StartUpChainTest, RunsItsNumberedStepsInOrderOnTheLocalServices) {
    const ChainCase& c = GetParam();
    engine::AppConfig::Set("cloud.dependenciesAvailable", c.dependencies);
    // The second path is never written, so the SDK finds no services configuration there.
    engine::AppConfig::Set("sdk.servicesResource", c.servicesResource
                                                       ? WriteFile("olvo_services.json", kServices)
                                                       : dataDir + "/absent.json");
    // With an empty document no source is set at all, and where the cloud suite runs the chain
    // then ends in a fetch reported as False.
    if (*c.remote) engine::AppConfig::Set("remoteConfig.source", WriteFile("remote.json", c.remote));
    auto config = Olvo::OlvoSDKInitConfig::Builder().SetCustomServiceKey(c.customServiceKey).Build();

    bool completed = false;
    OlvoSDK::Init(config, [&](bool ok) { completed = ok; });
    // No frame has been run yet, so the callback must have come from within Init.
    EXPECT_TRUE(completed) << "the synchronous part reports at its end";
    EXPECT_TRUE(OlvoSDK::IsInitialSuccess());
    EXPECT_FALSE(OlvoSDK::IsServiceReady()) << "the services answer on later frames";

    // The result is left unchecked, because the comparison below shows which line is missing. The
    // five extra frames give surplus lines time to appear.
    FramesUntil([&] { return ChainLines().size() >= c.lines.size() && OlvoSDK::IsServiceReady(); });
    Frames(5);
    EXPECT_EQ(ChainLines(), c.lines);
    for (const auto& text : c.alsoLogged)
        EXPECT_TRUE(Logged(text)) << text;
    for (const auto& text : c.neverLogged)
        EXPECT_FALSE(Logged(text)) << text;
    EXPECT_TRUE(OlvoSDK::IsServiceReady());
    EXPECT_EQ(OlvoSDK::IsFirebaseReady(), c.dependencies);
}

// The chain's first lines, in order: the dependency result, the services configuration's lines when
// one was applied, and the installation report and fetch result when the cloud suite started ("").
std::vector<std::string> Chain(bool dependencies, bool applied, const std::string& fetch) {
    // Seven lines are common to all cases. The full chain adds 2 + 3 + 2 and has 14; without the
    // dependencies the last two drop out, which leaves 12.
    std::vector<std::string> lines = {
        "[Olvo] #1 ---- Olvo SDK [1.1.3] ----",
        "[Olvo] #1.1 ---- Init Analytics ----",
        "[Olvo] #2 --- InitFirebase ---",
        "[Olvo] #2.1 --- InitFacebook ---",
        std::string("[Olvo] #3 --- On FirebaseDeps: ") + (dependencies ? "True" : "False") + " ---",
        "[Olvo] #3.5 --- Call InitRemoteConfig ---",
        "[Olvo] #4 --- Apply remote services config ---",
    };
    if (applied)
        lines.insert(lines.end(),
                     {"[Olvo] #4.1 --- Start apply services ---", "[Olvo] #4.2 --- Start OlvoSettings ---"});
    // The order is that of the log and not of the numbers: #4.6 comes before #4.5.
    lines.insert(lines.end(),
                 {"[Olvo] #4.6 --- Start Consent Flow ---", "[Olvo] #4.5 ---  StartConsentFlow ---",
                  "[Olvo] #5.1 --- Android StartAndroidDebug Cmd lines---"});
    if (!fetch.empty())
        lines.insert(lines.end(), {"[Olvo] #6.0 --- SDK is ready, report Info ---",
                                   "[Olvo] #6 --- Remote fetch complete: " + fetch + " ---"});
    return lines;
}

// In the last case the remote document lacks the custom key, so the local configuration under the
// default key is applied and the chain equals the full one. The lambda at the end makes each name
// a part of the test's name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Variants, StartUpChainTest,
    ::testing::Values(
        ChainCase{"Full",
                  true,
                  true,
                  "",
                  R"({"level_gate":"5"})",
                  Chain(true, true, "True"),
                  {"[REMOTE] --- ActiveAsync success!"},
                  {"App Bundle Id is empty", "No remote data found"}},
        ChainCase{"DependenciesFalse",
                  false,
                  true,
                  "",
                  R"({"level_gate":"5"})",
                  Chain(false, true, ""),
                  {"[Remote] the cloud suite has no remote-configuration client; defaults only"},
                  {"#6.0", "Remote fetch complete"}},
        ChainCase{"NoServicesConfiguration",
                  true,
                  false,
                  "",
                  "",
                  Chain(true, false, "False"),
                  {"--- App Bundle Id is empty, please set it first. ---"},
                  {"#4.1", "No remote data found"}},
        ChainCase{
            "CustomKeyWithoutRemoteValue",
            true,
            true,
            "game_services",
            R"({"other":"1"})",
            Chain(true, true, "True"),
            {"[Olvo] --- No remote data found with: game_services  -> Using default key olvo_services and "
             "local data!!!"},
            {"App Bundle Id is empty"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkTest, StartUpLogShowsTheStartOptionsAndNoSecret) {
    engine::AppConfig::Set("sdk.servicesResource", WriteFile("olvo_services.json", kServices));
    engine::AppConfig::Set("remoteConfig.source", WriteFile("remote.json", "{}"));
    OlvoSDK::Init(Olvo::OlvoSDKInitConfig::Builder().SetDebugMode(true).Build(), nullptr);
    // The user id appears once sign-in is done, so the token and ids read below exist by then.
    FramesUntil([] { return !Olvo::QZTConfig::QZT_UID().empty(); });
    Frames(3);
    ASSERT_FALSE(log.empty());
    // The options are one log entry of several lines. Only the debug mode was set, so the other
    // values are the defaults, and a changed default has to be changed here too.
    EXPECT_EQ(log.front(), "[Olvo] #1 ---- Olvo SDK [1.1.3] ----\n"
                           "------- Custom InitConfig -------\n"
                           "\t  UseCustomConsent: False\n"
                           "\t  AutoLoadWhenAdsReady: True\n"
                           "\t  AutoNotificationPermission: True\n"
                           "\t  AutoRecordFinishedLevels: False\n"
                           "\t  CustomServiceKey: \n"
                           "\t  BannerBackgroundColor: #00000040\n"
                           "\t  DebugMode: True\n"
                           "\t  DefaultRemote: Count: 0\n"
                           "------- Custom InitConfig -------");
    // Signed in: the ids are known, the session token lives only in its own file.
    const std::string token = engine::CloudServices::Suite().SessionToken();
    const std::string uid = Olvo::QZTConfig::QZT_UID();
    const std::string fid = Olvo::QZTConfig::FIREBASE_ID();
    // An empty string is found in any line, so the searches below mean something only if these
    // three values are not empty.
    ASSERT_FALSE(token.empty());
    ASSERT_FALSE(uid.empty());
    ASSERT_FALSE(fid.empty());
    EXPECT_EQ(OlvoSDK::UID(), uid);
    EXPECT_EQ(OlvoSDK::AuthToken(), token);
    EXPECT_EQ(OlvoSDK::CdnHost(), "cdn.example");
    EXPECT_EQ(OlvoSDK::AppBundleId(), "com.vantorelle.hiddenobjects");
    EXPECT_EQ(OlvoSDK::PrivacyUrl(), "https://p.example/privacy")
        << "the services configuration updates the settings";
    for (const auto& line : log) {
        EXPECT_EQ(line.find(token), std::string::npos) << "token logged: " << line;
        EXPECT_EQ(line.find(fid), std::string::npos) << "installation id logged in the clear: " << line;
        EXPECT_EQ(line.find(uid), std::string::npos) << "user id logged in the clear: " << line;
        EXPECT_EQ(line.find(OlvoSDK::DeviceId()), std::string::npos)
            << "device id logged in the clear: " << line;
    }
    // Saved first, then every stored key is searched, so the token may not slip into the
    // preferences under any name.
    engine::PrefsStore::Save();
    for (const auto& key : engine::PrefsStore::Keys())
        EXPECT_EQ(engine::PrefsStore::GetString(key, "").find(token), std::string::npos) << key;
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(SdkTest, IdsSurviveARestartAndEachSignInIssuesANewOwnerOnlyToken) {
    OlvoSDK::Init(nullptr);
    ASSERT_TRUE(FramesUntil([] { return !Olvo::QZTConfig::QZT_UID().empty(); }));
    // Copies, since the restart below replaces the values behind these calls.
    const std::string uid = Olvo::QZTConfig::QZT_UID(), fid = Olvo::QZTConfig::FIREBASE_ID();
    const std::string token = OlvoSDK::AuthToken();
    // Writes the ids to disk, where the next run finds them.
    engine::PrefsStore::Save();

    Restart();
    OlvoSDK::Init(nullptr);
    // Both conditions are needed: right after a restart the token may still be empty, which
    // already differs from the old one.
    ASSERT_TRUE(FramesUntil([&] { return OlvoSDK::AuthToken() != token && !OlvoSDK::AuthToken().empty(); }));
    EXPECT_EQ(Olvo::QZTConfig::QZT_UID(), uid);
    EXPECT_EQ(Olvo::QZTConfig::FIREBASE_ID(), fid);
    struct stat st {};
    ASSERT_EQ(::stat(engine::LocalCloudSuite::SessionTokenFile().c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(SdkTest, FailedSignInsAreRetriedWithCappedDelaysThenReported) {
    struct Case {
        int failures;
        bool signedIn;
    };
    // Two failures are made good by the retry after 1 + 2 = 3 s. Fifty outlast all five retries,
    // whose delays add up to 31 s, so failure is reported within the 40 s allowed below.
    for (Case c : {Case{2, true}, Case{50, false}}) {
        SCOPED_TRACE(c.failures);
        Restart();
        engine::AppConfig::Set("cloud.signInFailures", c.failures);
        std::vector<bool> results;
        OlvoSDK::Callbacks::SDK::OnOlvoUserAuthResult.Subscribe([&](bool ok) { results.push_back(ok); });
        OlvoSDK::Init(nullptr);
        // Retries 1, 2, 4, 8, 16 s (the ceiling is 30 s, five retries) at 60 frames a second.
        ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }, 60 * 40));
        EXPECT_EQ(results, std::vector<bool>{c.signedIn});
        // Another 40 s, longer than a full chain of retries, so a second report would be seen.
        Frames(60 * 40);
        EXPECT_EQ(results.size(), 1u) << "one answer per start";
    }
}

} // namespace
