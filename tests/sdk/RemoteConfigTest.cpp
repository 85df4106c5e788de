/*
 * Checks remote configuration from fetch to typed read, against a small HTTP server on the local
 * machine that serves one JSON file. A test sets the source, starts the SDK through StartAndFetch
 * and may then replace the served file to see when the change arrives. Reads prefer an activated
 * value, then the registered default, then the caller's own. Waits for the server go by real time,
 * because its answers do not depend on engine frames.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/AppConfig.h"
#include "sdk/OlvoSDK.h"
#include "sdk/RemoteConfigManager.h"
#include "support/LoopbackStats.h"
#include "support/RealTimeWait.h"
#include "support/SdkFixture.h"

namespace {

using Olvo::OlvoSDK;
using Olvo::RemoteConfigManager;

class RemoteConfigTest : public vt_test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // The base SetUp has to run first, as it provides the data folder.
        root = std::filesystem::path(dataDir) / "www";
        std::filesystem::create_directories(root);
        // Numbers and booleans are served as strings, so the typed reads have to parse them;
        // "seven" is there to fail as an integer.
        Serve(R"({"gate_level":"7","ratio":"0.5","flag":"true","bad_int":"seven"})");
        server = std::make_unique<vt_test::TestHttpServer>(root.string());
        ASSERT_TRUE(server->ok());
    }
    // The temporary stream truncates the old file and closes at the end of the statement, so the
    // new text is complete before a test goes on.
    void Serve(const std::string& text) { std::ofstream(root / "remote.json") << text; }
    // Starts the SDK with `defaults` and waits for the start-up fetch to be reported.
    std::vector<bool> StartAndFetch(const std::map<std::string, nlohmann::json>& defaults) {
        fetches.clear();
        // Only a pointer to the defaults is handed over. A map written in the call lives until the
        // whole call ends, which includes the wait below.
        auto config = Olvo::OlvoSDKInitConfig::Builder().SetDefaultRemoteData(&defaults).Build();
        // Adds a handler at each call, so a test calls this once per run; twice in one run would
        // record each report twice.
        OlvoSDK::Callbacks::Remote::OnRemoteFetchComplete.Subscribe(
            [this](bool ok) { fetches.push_back(ok); });
        OlvoSDK::Init(config, nullptr);
        EXPECT_TRUE(vt_test::StepUntilInTime([&] { Frames(1); }, [&] { return !fetches.empty(); }));
        return fetches;
    }
    std::filesystem::path root;
    std::unique_ptr<vt_test::TestHttpServer> server;
    std::vector<bool> fetches;
};

TEST_F(RemoteConfigTest, AFetchedValueIsActivatedAndSurvivesARestart) {
    engine::AppConfig::Set("remoteConfig.source", server->Url("/remote.json"));
    EXPECT_EQ(StartAndFetch({{"gate_level", 4}}), std::vector<bool>{true});
    EXPECT_EQ(OlvoSDK::GetRemoteInt("gate_level", 0), 7);

    // The next run reads the activated value before (and without) any fetch.
    std::ifstream cache(dataDir + "/RemoteConfig/remote_config.json");
    std::string text((std::istreambuf_iterator<char>(cache)), {});
    EXPECT_NE(text.find("gate_level"), std::string::npos) << text;
    Restart();
    // An address that gives no answer, so a value read from here on cannot come from a new fetch.
    engine::AppConfig::Set("remoteConfig.source", "http://127.0.0.1:9/down.json");
    // Read before Init, so the 7 comes from the stored values alone. The default of 4 given on the
    // next line does not replace it either.
    EXPECT_EQ(OlvoSDK::GetRemoteInt("gate_level", 0), 7);
    EXPECT_EQ(StartAndFetch({{"gate_level", 4}}), std::vector<bool>{false});
    EXPECT_EQ(OlvoSDK::GetRemoteInt("gate_level", 0), 7) << "a failed fetch keeps the activated values";
}

TEST_F(RemoteConfigTest, ADownServerKeepsTheDefaults) {
    engine::AppConfig::Set("remoteConfig.source", "http://127.0.0.1:9/remote.json");
    EXPECT_EQ(StartAndFetch({{"gate_level", 4}, {"name", "plain"}}), std::vector<bool>{false});
    EXPECT_EQ(OlvoSDK::GetRemoteInt("gate_level", 0), 4);
    EXPECT_EQ(OlvoSDK::GetRemoteString("name", ""), "plain");
    EXPECT_EQ(OlvoSDK::GetRemoteString("missing", "caller"), "caller");
    EXPECT_TRUE(OlvoSDK::IsServiceReady()) << "the game plays on";
}

TEST_F(RemoteConfigTest, AFetchWithinTheCacheAgeSendsNoRequestAndStillReports) {
    engine::AppConfig::Set("remoteConfig.source", server->Url("/remote.json"));
    StartAndFetch({});
    ASSERT_EQ(vt_test::RequestsFor(*server, "/remote.json"), 1);
    // From here the server (9) and the activated value (7) differ, so the value read tells whether
    // a request was sent.
    Serve(R"({"gate_level":"9"})");
    std::vector<std::pair<std::string, std::string>> changes;
    RemoteConfigManager::Instance().RegisterOnValueChanged(
        "gate_level", [&](std::string k, std::string v) { changes.emplace_back(k, v); });

    // With false a recent result may be reused: the report comes without a request, and so waiting
    // by frames is enough. With true, further down, the server is asked whatever the age.
    OlvoSDK::FetchAllRemote(false);
    EXPECT_TRUE(FramesUntil([&] { return fetches.size() == 2; }));
    EXPECT_EQ(fetches.back(), true);
    EXPECT_EQ(vt_test::RequestsFor(*server, "/remote.json"), 1) << "served from the cache";
    EXPECT_EQ(OlvoSDK::GetRemoteInt("gate_level", 0), 7);
    EXPECT_TRUE(changes.empty()) << "nothing changed";

    OlvoSDK::FetchAllRemote(true);
    EXPECT_TRUE(vt_test::StepUntilInTime([&] { Frames(1); }, [&] { return fetches.size() == 3; }));
    EXPECT_EQ(vt_test::RequestsFor(*server, "/remote.json"), 2);
    EXPECT_EQ(OlvoSDK::GetRemoteInt("gate_level", 0), 9);
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"gate_level", "9"}}));
}

TEST_F(RemoteConfigTest, TypedReadsNeverThrow) {
    engine::AppConfig::Set("remoteConfig.source", server->Url("/remote.json"));
    // "bad_int" has both an unreadable served value and a usable default, while "default_only" is
    // missing from the served file, so each takes another way to its default.
    StartAndFetch({{"bad_int", 12}, {"default_only", "2.5"}});
    EXPECT_EQ(OlvoSDK::GetRemoteFloat("ratio", 0), 0.5f);
    EXPECT_EQ(OlvoSDK::GetRemoteDouble("default_only", 0), 2.5);
    EXPECT_TRUE(OlvoSDK::GetRemoteBool("flag", false));
    EXPECT_EQ(OlvoSDK::GetRemoteInt("bad_int", 1), 12)
        << "an unreadable value falls back to its registered default";
    EXPECT_EQ(OlvoSDK::GetRemoteLong("ratio", 3), 0) << "0.5 read as a whole number";
    EXPECT_EQ(OlvoSDK::GetRemoteInt("absent", 3), 3);
    EXPECT_FALSE(OlvoSDK::GetRemoteBool("gate_level", false)) << "not a boolean: caller's default";
    EXPECT_EQ(OlvoSDK::GetRemoteString(OlvoSDK::ServicesConfigKey, "").empty(), false)
        << "the shipped services configuration is the default of its key";
}

TEST_F(RemoteConfigTest, RealTimeUpdatesAreActivatedAndReachTheChangeHandlers) {
    engine::AppConfig::Set("remoteConfig.source", server->Url("/remote.json"));
    // Has to be set before the start. The server is then asked for changes about once a second.
    engine::AppConfig::Set("remoteConfig.realtimeSeconds", 1.0);
    StartAndFetch({});
    std::vector<std::string> changes;
    // Registered after the start-up fetch, so the first activation of 7 is not in the list and 11
    // is its only entry.
    RemoteConfigManager::Instance().RegisterOnValueChanged(
        "gate_level", [&](std::string, std::string v) { changes.push_back(v); });
    Serve(R"({"gate_level":"11"})");
    EXPECT_TRUE(vt_test::StepUntilInTime([&] { Frames(1); }, [&] { return !changes.empty(); }));
    EXPECT_EQ(changes, std::vector<std::string>{"11"});
    EXPECT_EQ(OlvoSDK::GetRemoteInt("gate_level", 0), 11);
    EXPECT_EQ(fetches.size(), 1u) << "an update is no fetch";
}

TEST_F(RemoteConfigTest, FetchingBeforeTheStartIsRefused) {
    OlvoSDK::FetchAllRemote(true);
    EXPECT_TRUE(Logged("[Remote] Mgr not ready, call Init first."));
}

} // namespace
