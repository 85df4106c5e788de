/*
 * Drives the analytics facade on local services and reads back what it wrote. LogEvent hands an
 * event to the channels, each channel holds its events until its own trigger fires, and a flush
 * appends one JSON object per line to that channel's file, which Events reads here. The service
 * answers arrive over engine frames, so the tests step frames until a readiness flag or a file
 * shows the wanted state before they check contents. One test adds a loopback HTTP collector and
 * compares the posted lines with the files, and the last checks the retry delays on their own.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/cloud/AnalyticsService.h"
#include "engine/cloud/CloudCommon.h"
#include "engine/core/AppConfig.h"
#include "sdk/Analytics.h"
#include "sdk/OlvoSDK.h"
#include "sdk/QZTConfig.h"
#include "support/LoopbackStats.h"
#include "support/RealTimeWait.h"
#include "support/SdkFixture.h"

namespace {

using Olvo::Analytics;
using Olvo::OlvoSDK;
using AnalyticsTest = vt_test::SdkFixture;

// Reads the channel's file afresh on each call, so the result is a snapshot: events written later
// show up only in a new call. The tests count on an empty list while the channel has written
// nothing.
std::vector<nlohmann::json> Events(const std::string& channel) {
    return engine::cloud::ReadJsonLines(engine::LocalAnalyticsService::EventsFile(channel));
}

std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (auto& e : events)
        out.push_back(e.value("name", ""));
    return out;
}

// Returns the first event with that name as a pointer into the caller's vector, or null when there
// is none. The vector must outlive the pointer; a temporary will do only where the result is
// compared with null in the same expression.
const nlohmann::json* Find(const std::vector<nlohmann::json>& events, const std::string& name) {
    for (auto& e : events)
        if (e.value("name", "") == name) return &e;
    return nullptr;
}

TEST_F(AnalyticsTest, PrioritiesComeFromTheTableUnlessGiven) {
    OlvoSDK::Init(nullptr);
    ASSERT_TRUE(FramesUntil([] { return OlvoSDK::IsServiceReady(); }));
    // The list holds an empty name beside a real one, to show that the empty one is passed over
    // while the rest still get priority 15.
    OlvoSDK::SetEventPriority(15, std::vector<std::string>{"", "quiet_event"});
    struct Case {
        const char* name;
        int given;
        int sent;
    };
    // A given priority of -1 asks for the stored one, and any other value here wins over it. So
    // level_start goes out with 0 the first time and with 5 the second, while quiet_event picks up
    // the 15 set above.
    for (Case c : {Case{"level_start", -1, 0}, Case{"level_end", -1, 0}, Case{"rate_imp", -1, 10},
                   Case{"quiet_event", -1, 15}, Case{"level_start", 5, 5}})
        OlvoSDK::LogEvent(c.name, nlohmann::json::object(), c.given);
    EXPECT_EQ(OlvoSDK::GetEventPriority(""), 10) << "an empty name was skipped";
    Frames(2);
    std::vector<int> priorities;
    // The SDK logs events of its own during start-up, and these two are left out so that just the
    // five logged above remain, in the order of the calls.
    for (auto& e : Events(Analytics::CloudChannel))
        if (e["name"] != "sdk_info" && e["name"] != "screen_view") priorities.push_back(e["priority"]);
    EXPECT_EQ(priorities, (std::vector<int>{0, 0, 10, 15, 5}));
}

TEST_F(AnalyticsTest, EachChannelHoldsItsEventsUntilItsFlushTriggerThenWritesThemInOrder) {
    // Before the cloud suite answers nothing is written; the maker's channel waits for the sign-in.
    OlvoSDK::Init(nullptr);
    // One parameter of each kind, and one that is itself called "name", which must stay inside the
    // parameters and leave the event's own name alone.
    OlvoSDK::LogEvent("early", {{"level", 3}, {"ratio", 0.5}, {"name", "x"}, {"on", true}}, -1);
    EXPECT_TRUE(Events(Analytics::CloudChannel).empty());
    EXPECT_TRUE(Events(Analytics::MakerChannel).empty());
    ASSERT_TRUE(FramesUntil([] { return OlvoSDK::IsFirebaseReady(); }));
    auto cloud = Events(Analytics::CloudChannel);
    ASSERT_FALSE(cloud.empty());
    EXPECT_EQ(cloud.front()["name"], "early") << "flushed at the dependency result, first in first out";
    EXPECT_TRUE(Events(Analytics::MakerChannel).empty()) << "no user id yet";
    const nlohmann::json* early = Find(cloud, "early");
    ASSERT_NE(early, nullptr);
    // Each parameter is stored with its type beside its value. A boolean has no type of its own:
    // true is written as the int 1.
    EXPECT_EQ(early->at("params"), nlohmann::json::parse(R"({"level":{"type":"int","value":3},
        "ratio":{"type":"double","value":0.5},"name":{"type":"string","value":"x"},"on":{"type":"int","value":1}})"));
    EXPECT_EQ(early->at("priority"), 10);
    EXPECT_EQ(early->at("channel"), "cloud");
    EXPECT_TRUE(early->at("time").is_number_integer());

    // The maker's channel opens later than the cloud one, so it needs its own wait. The held event
    // must still come out first there.
    ASSERT_TRUE(FramesUntil([] { return !Events(Analytics::MakerChannel).empty(); }));
    auto maker = Names(Events(Analytics::MakerChannel));
    EXPECT_EQ(maker.front(), "early");
    EXPECT_NE(std::find(maker.begin(), maker.end(), "sdk_info"), maker.end());
    ASSERT_TRUE(FramesUntil([] { return !Events(Analytics::AttributionChannel).empty(); }));
    // Compares the whole list, so an extra event on the attribution channel would fail as surely
    // as a missing one.
    EXPECT_EQ(Names(Events(Analytics::AttributionChannel)), std::vector<std::string>{"early"})
        << "sdk_info goes to the maker's service and the cloud only";

    // Once flushed, an event goes out at once.
    OlvoSDK::LogEvent("later", nlohmann::json::object(), -1);
    // No frame is stepped between the call and this read, so the line has to be in the file by the
    // time LogEvent returns.
    EXPECT_EQ(Names(Events(Analytics::CloudChannel)).back(), "later");

    std::ifstream in(engine::LocalAnalyticsService::UserPropertiesFile());
    // With exceptions switched off, a missing or broken file gives a discarded value, and the
    // object check below then ends the test before the members are read.
    auto props = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(props.is_object());
    EXPECT_EQ(props["maker"]["user_id"], Olvo::QZTConfig::QZT_UID());
    EXPECT_EQ(props["cloud"]["first_open_time"], Olvo::QZTConfig::FIRST_OPEN_TIME());
    EXPECT_EQ(props["cloud"]["network"], "wifi");
}

TEST_F(AnalyticsTest, EventsBeforeTheHubStartsAreDroppedWithAnError) {
    // The call comes before Init on purpose. An event logged this early is not held like "early"
    // in the test above: it is reported in the log and must not turn up once the services are
    // ready.
    OlvoSDK::LogEvent("too_early", nlohmann::json::object(), -1);
    EXPECT_TRUE(Logged("Analytics did not initialized"));
    OlvoSDK::Init(nullptr);
    FramesUntil([] { return OlvoSDK::IsServiceReady(); });
    EXPECT_EQ(Find(Events(Analytics::CloudChannel), "too_early"), nullptr);
}

TEST_F(AnalyticsTest, TheFirstOfflineCheckOfADaySendsOneOfflineEvent) {
    OlvoSDK::Init(nullptr);
    ASSERT_TRUE(FramesUntil([] { return OlvoSDK::IsFirebaseReady(); }));
    // The status changes only after a start with wifi, so the event has an earlier network to name
    // in its "from" parameter.
    engine::AppConfig::Set("network.status", "none");
    // At 60 frames a second this is 25 seconds, enough for the checks at ten-second intervals to
    // run twice. The second one falls on the same day and must send nothing.
    Frames(60 * 25); // two checks, ten seconds apart
    auto cloud = Events(Analytics::CloudChannel);
    int offline = 0;
    for (auto& e : cloud)
        if (e["name"] == "olvo_offline") {
            ++offline;
            EXPECT_EQ(e["params"]["from"]["value"], "wifi");
        }
    EXPECT_EQ(offline, 1);
}

TEST_F(AnalyticsTest, TheCollectorReceivesTheSameLinesByPost) {
    auto root = std::filesystem::path(dataDir) / "www";
    std::filesystem::create_directories(root);
    // The loopback server serves files below this root, so a file called "collect" gives the
    // collector's address something to answer with.
    std::ofstream(root / "collect") << "ok";
    vt_test::TestHttpServer server(root.string());
    ASSERT_TRUE(server.ok());
    engine::AppConfig::Set("analytics.collector", server.Url("/collect"));
    OlvoSDK::Init(nullptr);
    ASSERT_TRUE(FramesUntil([] { return OlvoSDK::IsFirebaseReady(); }));
    OlvoSDK::LogEvent("collected", {{"n", 1}}, -1);

    std::vector<std::string> posted;
    // The posts travel over a real socket, so the wait runs on real time and steps one frame per
    // round to keep the engine moving.
    ASSERT_TRUE(vt_test::StepUntilInTime([&] { Frames(1); },
                                         [&] {
                                             // Each poll builds the list anew from the server's
                                             // record. Without the clear, posts seen in an earlier
                                             // poll would be added again.
                                             posted.clear();
                                             for (auto& p : vt_test::ServerStats(server).value(
                                                      "posts", nlohmann::json::array())) {
                                                 std::istringstream body(p.value("body", ""));
                                                 // A body can carry several events, one per line, so
                                                 // it is split before comparing.
                                                 for (std::string line; std::getline(body, line);)
                                                     posted.push_back(line);
                                             }
                                             // The quotes are part of the search text, so it
                                             // matches the whole JSON string and not a longer name
                                             // that contains it.
                                             for (auto& l : posted)
                                                 if (l.find("\"collected\"") != std::string::npos)
                                                     return true;
                                             return false;
                                         }));
    std::vector<std::string> written;
    for (const char* channel : {"cloud", "maker", "attribution", "social"})
        for (auto& e : Events(channel))
            written.push_back(e.dump());
    // The check goes one way: each posted line must equal an event in some channel file, but a
    // written event need not have been posted yet. dump() gives compact text with sorted keys, so
    // the posted text must have that same form.
    for (auto& line : posted)
        EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << line;
}

TEST_F(AnalyticsTest, RetryDelaysDoubleUpToACeilingAndStopAfterTheLastRetry) {
    // Starts at 1, is capped at 10 and allows six retries. The delay doubles through 1, 2, 4 and
    // 8; the next would be 16 and is cut to 10, and so is the sixth. After that NextDelay returns
    // a negative value, which ends the loop below.
    engine::cloud::Backoff b(1, 10, 6);
    std::vector<double> delays;
    for (double d = b.NextDelay(); d >= 0; d = b.NextDelay())
        delays.push_back(d);
    EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 10, 10}));
    // A reset gives back both the first delay and the retries, so the object can be used again
    // after it has run out.
    b.Reset();
    EXPECT_EQ(b.NextDelay(), 1);
}

} // namespace
