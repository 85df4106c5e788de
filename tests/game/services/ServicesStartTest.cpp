/*
 * Starts the services on the local cloud services and checks what arrives: crash reports and
 * analytics events read back from their files, and remote values read through the SDK and the
 * gate. What a test does before StartServices exercises the waiting state, what it does afterwards
 * the ready one. The remote fetch is waited for separately, because it may finish after the ready
 * flag is up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/cloud/AnalyticsService.h"
#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/CloudServices.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/web/TestHttpServer.h"
#include "game/data/GameInterADRemoteConfig.h"
#include "game/data/RemoteConfig.h"
#include "game/data/support/GameFixture.h"
#include "game/services/FirebaseUtil.h"
#include "game/services/GameAnalytics.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/Analytics.h"
#include "sdk/Log.h"
#include "sdk/OlvoSDK.h"

namespace {

// The game's start of the services on the local cloud services: OlvoSDKService starts the SDK, the
// ready action runs when the cloud suite is ready.
class ServicesStartTest : public GameFixture {
protected:
    void TearDown() override {
        // Destroyed before the base takes down the engine the service runs on.
        OlvoSDKService::DestroyInstance();
        GameFixture::TearDown();
    }
    void StartServices() {
        OlvoSDKService::Instance().InitService(&FirebaseUtil::InitGameFirebaseSetting);
        // The ready action raises the flag some frames later. The bound of 300 frames turns a
        // start that does not finish into a failed assertion instead of an endless loop.
        for (int i = 0; i < 300 && !FirebaseUtil::HasInitializedFirebase; ++i)
            Frames(1);
        ASSERT_TRUE(FirebaseUtil::HasInitializedFirebase);
        Frames(5);
    }
    static std::vector<nlohmann::json> CrashLines() {
        return engine::cloud::ReadJsonLines(engine::LocalCrashReportService::ReportsFile());
    }
    // Counts every gift event in the file, so a test can compare the total before and after a
    // second start.
    static int GiftEvents() {
        int n = 0;
        for (auto& e : engine::cloud::ReadJsonLines(engine::LocalAnalyticsService::EventsFile("cloud")))
            if (e["name"] == "earn_virtual_currency" &&
                e["params"]["item_category"]["value"] == "newuser_gift")
                ++n;
        return n;
    }
};

TEST_F(ServicesStartTest, ExceptionsBeforeTheCrashServiceIsReadyAreLoggedAtOnceAndReplayedInOrder) {
    engine::LogCapture log;
    FirebaseUtil::LogException(std::string("first"), "while loading");
    FirebaseUtil::LogException(std::string("second"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "first")) << "written to the log at once";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "while loading"));
    EXPECT_EQ(FirebaseUtil::PendingExceptions().size(), 2u);
    EXPECT_TRUE(CrashLines().empty());

    StartServices();
    EXPECT_TRUE(FirebaseUtil::PendingExceptions().empty());
    std::vector<std::string> reported;
    // Other kinds of line in the report file are skipped. The context text becomes a "log" line of
    // its own just ahead of its exception; "second" was given no context and so has none.
    for (auto& l : CrashLines())
        if (l["kind"] == "log" || l["kind"] == "non_fatal")
            reported.push_back(l["kind"].get<std::string>() + ":" + l["message"].get<std::string>());
    EXPECT_EQ(reported,
              (std::vector<std::string>{"log:while loading", "non_fatal:first", "non_fatal:second"}));

    FirebaseUtil::LogException(std::string("third"));
    EXPECT_EQ(CrashLines().back()["message"], "third") << "once ready, reports go straight to the service";
}

TEST_F(ServicesStartTest, ThePendingListIsCappedAndCountsWhatItDrops) {
    const size_t extra = 5;
    // With the list full, later reports are counted and not stored: the last 5 of these calls
    // raise the drop counter while "e0" stays at the front.
    for (size_t i = 0; i < FirebaseUtil::MaxPendingExceptions + extra; ++i)
        FirebaseUtil::LogException("e" + std::to_string(i));
    EXPECT_EQ(FirebaseUtil::PendingExceptions().size(), FirebaseUtil::MaxPendingExceptions);
    EXPECT_EQ(FirebaseUtil::PendingExceptions().front().e, "e0") << "the earliest reports are kept";
    EXPECT_EQ(FirebaseUtil::DroppedExceptions(), extra);

    StartServices();
    int nonFatal = 0;
    bool droppedNoted = false;
    for (auto& l : CrashLines()) {
        if (l["kind"] == "non_fatal") ++nonFatal;
        // rfind with position 0 is a "starts with" test. The 5 in the text is the value of extra,
        // so the two must be changed together.
        if (l["kind"] == "log" && l["message"].get<std::string>().rfind("5 exception reports", 0) == 0)
            droppedNoted = true;
    }
    EXPECT_EQ(nonFatal, static_cast<int>(FirebaseUtil::MaxPendingExceptions));
    EXPECT_TRUE(droppedNoted);
    // The drop counter starts again from zero once the loss has been noted in the report.
    EXPECT_EQ(FirebaseUtil::DroppedExceptions(), 0u);
}

TEST_F(ServicesStartTest, NewUserGiftsAreReportedOncePerInstall) {
    LoadRecords();
    // No level has been won, here or after the restart, so a count of wins could not tell the two
    // starts apart.
    ASSERT_EQ(PlayerData::Instance().b_play, 0);
    StartServices();
    EXPECT_EQ(GiftEvents(), 2) << "coins and hints";

    // The player starts again without having won a level.
    OlvoSDKService::DestroyInstance();
    Restart();
    LoadRecords();
    ASSERT_EQ(PlayerData::Instance().b_play, 0);
    StartServices();
    EXPECT_EQ(GiftEvents(), 2) << "not again";
}

TEST_F(ServicesStartTest, TheStartUpFetchReachesTheGamesEventBus) {
    std::ofstream(dataDir + "/remote.json") << R"({"k":"v"})";
    // Set before the start, since the fetch made at start-up is the one under test.
    engine::AppConfig::Set("remoteConfig.source", dataDir + "/remote.json");
    StartServices();
    // A second bounded wait: readiness of the cloud suite does not mean that the fetch is over.
    for (int i = 0; i < 60 && !OlvoSDKService::Instance().IsFetchSuccess; ++i)
        Frames(1);
    EXPECT_TRUE(OlvoSDKService::Instance().IsFetchSuccess);
    EXPECT_EQ(Olvo::OlvoSDK::GetRemoteString("k", ""), "v");
}

TEST_F(ServicesStartTest, AValueServedByTheRemoteServerChangesTheInterstitialGate) {
    auto root = std::filesystem::path(dataDir) / "www";
    std::filesystem::create_directories(root);
    std::ofstream(root / "remote.json")
        << nlohmann::json{{"inter_ad_config", R"({"enable":true,"pass_level":2,"cold_time":0})"}}.dump();
    vt_test::TestHttpServer server(root.string());
    ASSERT_TRUE(server.ok());
    engine::AppConfig::Set("remoteConfig.source", server.Url("/remote.json"));
    LoadRecords();
    // Level 3 lies between the two limits: too low for the built-in pass level of 4, high enough
    // for the served 2.
    PlayerData::Instance().b_level = 3;
    engine::LogCapture log;
    // Refusals are logged as warnings, which the level set here lets through to the capture.
    Olvo::Log::SetLevel(Olvo::LogLevel::Max);
    EXPECT_FALSE(OlvoSDKService::IsCanShowInterAD());
    EXPECT_TRUE(log.Contains("playerLevel:3, configLevel:4")) << "the built-in pass level";

    StartServices();
    // The answer comes over HTTP, so this wait is not tied to a fixed number of frames as in the
    // previous test.
    ASSERT_TRUE(vt_test::StepUntilInTime([&] { Frames(1); },
                                         [] { return OlvoSDKService::Instance().IsFetchSuccess; }));
    EXPECT_EQ(RemoteConfig::GetConfig<GameInterADRemoteConfig>()->pass_level, 2);
    EXPECT_FALSE(OlvoSDKService::IsCanShowInterAD()) << "no advertisement is ready yet";
    // The gate is closed both before and after the fetch, so its result alone proves nothing; the
    // missing level refusal for 2 shows that a later rule is now the one refusing. The capture
    // also holds the first check, hence the search for the exact number.
    EXPECT_FALSE(log.Contains("configLevel:2")) << "the level rule passes with the served value";
}

} // namespace
