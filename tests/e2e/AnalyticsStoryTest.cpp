// A level played from the home screen leaves its analytics in the local analytics files: the level's
// start and end with their parameters, and the currency events of a hint bought with coins; a cheat's
// currency change never reaches them.
#include <gtest/gtest.h>

#include "e2e/LevelPlayFixture.h"
#include "engine/cloud/AnalyticsService.h"
#include "engine/cloud/CloudCommon.h"
#include "game/services/GameAnalytics.h"

namespace {

// The helpers turn the analytics files into JSON that the test can compare: Events reads all
// lines, Named picks those with one name, and Values reduces an event to plain parameter values.
class AnalyticsStoryTest : public LevelPlayFixture {
protected:
    // The file is read again on each call, so a result is a snapshot that lacks events written
    // later.
    static std::vector<nlohmann::json> Events() {
        return engine::cloud::ReadJsonLines(engine::LocalAnalyticsService::EventsFile("cloud"));
    }
    // Matches keep their order in the file. No match gives an empty vector, so callers assert the
    // size before they use index 0.
    static std::vector<nlohmann::json> Named(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (auto& e : Events())
            if (e["name"] == name) out.push_back(e);
        return out;
    }
    // The parameters without their types.
    static nlohmann::json Values(const nlohmann::json& event) {
        // For example, {"level":{"type":"int","value":2}} becomes {"level":2}. Starting from an
        // object means that empty parameters give {} instead of null.
        nlohmann::json out = nlohmann::json::object();
        for (auto& [k, v] : event["params"].items())
            out[k] = v["value"];
        return out;
    }
};

TEST_F(AnalyticsStoryTest, APlayedLevelLeavesItsStartEndAndCurrencyEventsInTheFiles) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(1));
    ASSERT_TRUE(StepUntil([] { return Olvo::OlvoSDK::IsServiceReady(); }, 300));
    PlayerData& player = PlayerData::Instance();
    // The cheat is reported once the service is ready, so its absence from the files cannot be put
    // down to an early call.
    GameAnalytics::EarnVirtualCurrency("coin", "cheat", "3", 1000, 1000);
    // With no hint left and 150 coins, the tap buys a hint for 100 and uses it, which leaves 50
    // coins. One tap thus yields the coin spending, the hint earned and the hint spent.
    player.hint = 0;
    player.coin = 150;
    // The amounts were written straight into the player data, so the widget is refreshed by hand
    // before it is tapped.
    View()->HintPropWidget()->RefreshWidget();
    TapWidget(View()->HintPropWidget()->transform());
    ASSERT_EQ(player.coin, 50);
    Seconds(1.3f);
    ASSERT_NO_FATAL_FAILURE(WinWithoutChest());
    Seconds(1);

    auto starts = Named("level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["priority"], 0);
    nlohmann::json start = Values(starts[0]);
    // PlayFromHome takes an index from zero while the event carries a number from one, so index 1
    // is reported as level 2.
    EXPECT_EQ(start["level"], 2);
    EXPECT_EQ(start["item_category"], "main");
    EXPECT_EQ(start["start_type"], "play");
    EXPECT_EQ(starts[0]["params"]["level"]["type"], "int");
    EXPECT_EQ(starts[0]["params"]["play_count"]["type"], "int");
    for (const char* key : {"level_name", "item_id"})
        EXPECT_EQ(starts[0]["params"][key]["type"], "string") << key;

    auto ends = Named("level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["priority"], 0);
    nlohmann::json end = Values(ends[0]);
    EXPECT_EQ(end["level"], 2);
    EXPECT_EQ(end["result"], "success");
    EXPECT_EQ(end["item_category"], "main");
    // Both events have to identify the same level, whatever its name and id are.
    EXPECT_EQ(end["level_name"], start["level_name"]);
    EXPECT_EQ(end["item_id"], start["item_id"]);
    for (const char* key : {"duration", "level_duration", "revive", "step"})
        EXPECT_EQ(ends[0]["params"][key]["type"], "int") << key;
    EXPECT_FALSE(end.contains("success")) << "the success flag is no parameter";

    auto spent = Named("spend_virtual_currency");
    auto earned = Named("earn_virtual_currency");
    // Other currency events may appear in any order, so each flag only records that a matching
    // event was seen.
    bool coinsSpent = false, hintBought = false, hintUsed = false;
    for (auto& e : spent) {
        auto v = Values(e);
        // The three conditions must hold within one event. A missing parameter reads as null in
        // this non-const copy and simply does not match.
        coinsSpent =
            coinsSpent || (v["virtual_currency_name"] == "coin" && v["value"] == 100 && v["balance"] == 50);
        hintUsed = hintUsed || (v["virtual_currency_name"] == "hint" && v["item_category"] == "main_hint");
    }
    for (auto& e : earned) {
        auto v = Values(e);
        hintBought = hintBought || (v["virtual_currency_name"] == "hint" && v["value"] == 1);
    }
    EXPECT_TRUE(coinsSpent);
    EXPECT_TRUE(hintBought);
    EXPECT_TRUE(hintUsed);
    // Searching the serialised text of every event finds the word under any key or value, not just
    // in the currency events.
    for (auto& e : Events())
        EXPECT_EQ(e.dump().find("cheat"), std::string::npos) << e.dump();
}

} // namespace
