/*
 * Checks how typed remote configurations are built from published JSON. Tests publish values with
 * SetRemoteValues and read them through RemoteConfig::GetConfig, which caches one object per type,
 * so a value has to be published before the first read or after a ResetRemote. The first test
 * covers missing, complete and malformed values, the next ones numbers out of range and fields
 * left out, and later ones what the completed fetch changes. CDNRemoteConfig is tested apart, on a
 * plain object without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "game/data/CDNRemoteConfig.h"
#include "game/data/GameConst.h"
#include "game/data/GameInterADRemoteConfig.h"
#include "game/data/GameValueConfig.h"
#include "game/data/MainDailyChestRemoteConfig.h"
#include "game/data/MainLevelDBRemoteConfig.h"
#include "game/data/RateRemoteConfig.h"
#include "game/data/TreasureHighlightRemoteConfig.h"
#include "support/RemoteValues.h"

using testsupport::ResetRemote;
using testsupport::SetRemoteValues;

namespace {
// The reports of unreadable values, as the services' reporter would receive them.
std::vector<std::string> reports;

// RemoteConfig, AppConfig and the reports list are shared by the whole process, so each test
// starts by emptying them. Otherwise a configuration cached by one test would answer the reads of
// the next.
struct RemoteConfigFixture : ::testing::Test {
    void SetUp() override {
        engine::AppConfig::Clear();
        ResetRemote();
        reports.clear();
        // Keeps only the log text and drops the exception, so the checks depend on the
        // "RemoteConfig: <key>" line and not on the parser's wording.
        RemoteConfig::SetExceptionReporter(
            [](const std::exception& e, const std::string& log) { reports.push_back(log); });
    }
    void TearDown() override {
        // The reporter is held statically and would outlive the test, so it is taken out again
        // before the remote state is reset.
        RemoteConfig::SetExceptionReporter(nullptr);
        ResetRemote();
    }
};

// Every typed configuration, read as a flat JSON of its fields, so one table covers them all.
template <class T> nlohmann::json Fields(const T& c);

// The primary template has no body, so a configuration type checked without its own specialization
// breaks the build. A field missing from a specialization is not compared at all.
template <> nlohmann::json Fields(const GameInterADRemoteConfig& c) {
    return {{"enable", c.enable}, {"pass_level", c.pass_level}, {"cold_time", c.cold_time}};
}
template <> nlohmann::json Fields(const GameValueConfig& c) {
    return {{"hint_cost_coin", c.hint_cost_coin}};
}
template <> nlohmann::json Fields(const RateRemoteConfig& c) {
    return {{"last_pop_gap_days", c.last_pop_gap_days}, {"finish_levels", c.finish_levels}};
}
template <> nlohmann::json Fields(const TreasureHighlightRemoteConfig& c) {
    return {{"enable", c.enable},
            {"is_all_enable", c.is_all_enable},
            {"is_stage_enable", c.is_stage_enable},
            {"is_replenish_enable", c.is_replenish_enable},
            {"is_single_enable", c.is_single_enable}};
}
// The names used here must equal the published ones, steps included, because CheckConfig publishes
// a JSON object and then expects Fields to give back that same object.
template <> nlohmann::json Fields(const MainDailyChestRemoteConfig& c) {
    nlohmann::json steps = nlohmann::json::array();
    for (auto& t : c.datas)
        steps.push_back({{"level", t.level}, {"coin", t.coin}, {"mul_arr", t.mul_arr}});
    return {{"datas", steps}, {"loop_index", c.loop_index}};
}
template <> nlohmann::json Fields(const MainLevelDBRemoteConfig& c) {
    return {{"debug", c.debug}, {"release", c.release}};
}

// No remote value -> defaults; a full value -> exactly it; a malformed one -> defaults and a report.
template <class T>
void CheckConfig(const std::string& key, const nlohmann::json& defaults, const nlohmann::json& full,
                 const std::string& malformed) {
    // The same expectations run for every type, so a failure needs the key to show which
    // configuration it belongs to.
    SCOPED_TRACE(key);
    ResetRemote();
    auto a = RemoteConfig::GetConfig<T>();
    EXPECT_EQ(a->remoteKey(), key);
    EXPECT_EQ(Fields(*a), defaults);
    EXPECT_EQ(RemoteConfig::GetConfig<T>(), a) << "cached: same object every call";

    // Without this reset the object cached by the reads above would be returned and the full value
    // would never be parsed.
    ResetRemote();
    SetRemoteValues({{key, full}});
    // full is both what is published and what is expected, so it has to list every field that
    // Fields writes out.
    EXPECT_EQ(Fields(*RemoteConfig::GetConfig<T>()), full);

    ResetRemote();
    reports.clear();
    // The malformed value goes in as a string, not as a JSON object, so that text which does not
    // parse can be published too.
    SetRemoteValues({{key, malformed}});
    EXPECT_EQ(Fields(*RemoteConfig::GetConfig<T>()), defaults);
    // Comparing the whole list asks for exactly one report: none, or a second one for the same
    // value, fails.
    EXPECT_EQ(reports, std::vector<std::string>{"RemoteConfig: " + key}) << "the parse error is reported";
}
} // namespace

// The malformed texts fail in different ways: JSON cut off after a colon, a word where a number
// belongs, an array in place of the object, 1 in place of a boolean, a wrong type inside a nested
// step, and text that is no JSON. Each must give the complete defaults, not a half-filled object.
TEST_F(RemoteConfigFixture, EachTypedConfigurationNoneFullAndMalformed) {
    CheckConfig<GameInterADRemoteConfig>(
        "inter_ad_config", {{"enable", true}, {"pass_level", 4}, {"cold_time", 60}},
        {{"enable", false}, {"pass_level", 9}, {"cold_time", 30}}, "{\"enable\":");
    CheckConfig<GameValueConfig>("game_value_config", {{"hint_cost_coin", 100}}, {{"hint_cost_coin", 80}},
                                 "{\"hint_cost_coin\":\"cheap\"}");
    CheckConfig<RateRemoteConfig>("app_rater", {{"last_pop_gap_days", 7}, {"finish_levels", 2}},
                                  {{"last_pop_gap_days", 3}, {"finish_levels", 5}}, "[1,2]");
    CheckConfig<TreasureHighlightRemoteConfig>("treasure_highlight",
                                               {{"enable", true},
                                                {"is_all_enable", false},
                                                {"is_stage_enable", false},
                                                {"is_replenish_enable", true},
                                                {"is_single_enable", false}},
                                               {{"enable", true},
                                                {"is_all_enable", true},
                                                {"is_stage_enable", true},
                                                {"is_replenish_enable", false},
                                                {"is_single_enable", true}},
                                               "{\"enable\":1}");
    // The built-in chest has five steps with levels 1, 2, 3, 3, 3 that otherwise share coin and
    // multipliers. Its loop_index 4 is the index of the last step.
    nlohmann::json chestDefaults = {{"datas", nlohmann::json::array()}, {"loop_index", 4}};
    for (int level : {1, 2, 3, 3, 3})
        chestDefaults["datas"].push_back({{"level", level}, {"coin", 20}, {"mul_arr", {5, 8, 9, 10}}});
    // The extra pair of braces around the single step makes datas an array holding one object;
    // without it the step itself would become the value of datas.
    CheckConfig<MainDailyChestRemoteConfig>(
        "main_daily_chest", chestDefaults,
        {{"datas", {{{"level", 2}, {"coin", 50}, {"mul_arr", {2, 3}}}}}, {"loop_index", 0}},
        "{\"datas\":[{\"level\":\"two\"}]}");
    // The expected addresses are put together from the constant, so a change of DefaultCdnOrigin
    // needs no change here.
    const std::string origin = GameConst::DefaultCdnOrigin;
    CheckConfig<MainLevelDBRemoteConfig>("main_level_db",
                                         {{"debug", origin + "/level-configs/main_level_db_debug.json"},
                                          {"release", origin + "/level-configs/main_level_db_release.json"}},
                                         {{"debug", "https://h/d.json"}, {"release", "https://h/r.json"}},
                                         "not json");
}

// A number out of range is replaced on its own and its neighbours stay as published: pass_level -1
// with cold_time 30 reads as 4 and 30. The value still counts as parsed, so the sign of trouble is
// an error line in the log with the path of the member.
TEST_F(RemoteConfigFixture, OutOfRangeValuesGiveTheBuiltInValueAndALogLineNamingTheKey) {
    // read returns JSON so that one table can hold a single number, a pair or a list of steps.
    struct Case {
        const char* key;
        nlohmann::json published;
        std::function<nlohmann::json()> read; // the member as the game sees it
        nlohmann::json expected;
        const char* logged; // empty: in range, nothing logged
    };
    // The readers call GetConfig only when the loop below runs them, after the case's value is
    // published. Reading while the table is built would cache the defaults.
    auto hint = [] { return nlohmann::json(RemoteConfig::GetConfig<GameValueConfig>()->hint_cost_coin); };
    auto inter = [] {
        auto c = RemoteConfig::GetConfig<GameInterADRemoteConfig>();
        // The order matters, since expected is a bare array: pass_level first, then cold_time.
        return nlohmann::json{c->pass_level, c->cold_time};
    };
    auto rate = [] {
        auto c = RemoteConfig::GetConfig<RateRemoteConfig>();
        return nlohmann::json{c->last_pop_gap_days, c->finish_levels};
    };
    auto chest = [] {
        auto c = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>();
        nlohmann::json steps = nlohmann::json::array();
        for (auto& t : c->datas)
            steps.push_back({t.level, t.coin, t.mul_arr});
        return steps;
    };
    nlohmann::json tooManySteps = nlohmann::json::array();
    // The <= adds one step more than allowed. With MaxSteps at 64 this gives the 65 that the log
    // line must name.
    for (int i = 0; i <= MainDailyChestRemoteConfig::MaxSteps; ++i)
        tooManySteps.push_back({{"level", 1}, {"coin", 5}, {"mul_arr", {2}}});
    // Written as level, coin, multipliers, the same shape the chest reader produces.
    const nlohmann::json builtInSteps = {{1, 20, {5, 8, 9, 10}},
                                         {2, 20, {5, 8, 9, 10}},
                                         {3, 20, {5, 8, 9, 10}},
                                         {3, 20, {5, 8, 9, 10}},
                                         {3, 20, {5, 8, 9, 10}}};
    // A bad number inside a step takes the built-in number of the same position: the multiplier -3
    // at index 1 becomes 8, the second of 5, 8, 9, 10. A list that is too long is not cut but
    // replaced whole, so 17 multipliers become those four and 65 steps become the five built-in
    // ones. A hint cost of 0 is within range and is kept.
    const Case cases[] = {
        {"game_value_config",
         {{"hint_cost_coin", -50}},
         hint,
         100,
         "game_value_config.hint_cost_coin is -50"},
        {"game_value_config", {{"hint_cost_coin", 2000000}}, hint, 100, "game_value_config.hint_cost_coin"},
        {"game_value_config", {{"hint_cost_coin", 0}}, hint, 0, ""},
        {"inter_ad_config",
         {{"enable", true}, {"pass_level", -1}, {"cold_time", 30}},
         inter,
         {4, 30},
         "inter_ad_config.pass_level is -1"},
        {"inter_ad_config",
         {{"enable", true}, {"pass_level", 2}, {"cold_time", -60}},
         inter,
         {2, 60},
         "inter_ad_config.cold_time is -60"},
        {"app_rater",
         {{"last_pop_gap_days", -7}, {"finish_levels", 3}},
         rate,
         {7, 3},
         "app_rater.last_pop_gap_days is -7"},
        {"app_rater",
         {{"last_pop_gap_days", 1}, {"finish_levels", -2}},
         rate,
         {1, 2},
         "app_rater.finish_levels is -2"},
        {"main_daily_chest",
         {{"datas", {{{"level", 2}, {"coin", -20}, {"mul_arr", {2, 3}}}}}},
         chest,
         {{2, 20, {2, 3}}},
         "main_daily_chest.datas[0].coin is -20"},
        {"main_daily_chest",
         {{"datas", {{{"level", 0}, {"coin", 20}, {"mul_arr", {2}}}}}},
         chest,
         {{1, 20, {2}}},
         "main_daily_chest.datas[0].level is 0"},
        {"main_daily_chest",
         {{"datas", {{{"level", 1}, {"coin", 5}, {"mul_arr", {2, -3}}}}}},
         chest,
         {{1, 5, {2, 8}}},
         "main_daily_chest.datas[0].mul_arr[1] is -3"},
        {"main_daily_chest",
         {{"datas", {{{"level", 1}, {"coin", 5}, {"mul_arr", nlohmann::json(std::vector<int>(17, 2))}}}}},
         chest,
         {{1, 5, {5, 8, 9, 10}}},
         "main_daily_chest.datas[0].mul_arr (multipliers) is 17"},
        {"main_daily_chest",
         {{"datas", tooManySteps}},
         chest,
         builtInSteps,
         "main_daily_chest.datas (steps) is 65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published.dump());
        ResetRemote();
        SetRemoteValues({{c.key, c.published}});
        // Has to exist before the read, because the first read builds the configuration and logs.
        // A new capture per case keeps lines of one case out of the next.
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        // Looks at the first character: an empty text means the case is in range and must log
        // nothing whatsoever.
        if (*c.logged)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        else
            EXPECT_TRUE(log.Lines().empty());
    }
}

// Defaults are not merged into a published object. Here only pass_level is given, so enable drops
// from its default true to false and cold_time from 60 to 0, and that 0 is left as it is.
TEST_F(RemoteConfigFixture, PublishedValueReplacesDefaultsAsAWhole) {
    SetRemoteValues({{"inter_ad_config", {{"pass_level", 2}}}});
    auto c = RemoteConfig::GetConfig<GameInterADRemoteConfig>();
    EXPECT_FALSE(c->enable) << "a value without enable turns interstitials off";
    EXPECT_EQ(c->pass_level, 2);
    EXPECT_EQ(c->cold_time, 0);
}

// Unlike GetConfig, this read has no defaults to fall back on: an absent key and an unreadable
// value both give an empty result, which callers must test before use.
TEST_F(RemoteConfigFixture, GetJsonValueMapsTheKeyOrLogsToTheEngine) {
    SetRemoteValues({{"app_rater", {{"finish_levels", 6}}}, {"broken", "{\"finish_levels\":"}});
    engine::LogCapture log;
    auto rate = RemoteConfig::GetJsonValue<RateRemoteConfig>("app_rater");
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->finish_levels, 6);
    EXPECT_EQ(rate->last_pop_gap_days, 0) << "no defaults: the value as published";
    EXPECT_FALSE(RemoteConfig::GetJsonValue<RateRemoteConfig>("absent"));
    EXPECT_FALSE(RemoteConfig::GetJsonValue<RateRemoteConfig>("broken"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "RemoteConfig: broken"));
}

// The first completed fetch drops what was cached, so the hint cost moves from 100 to the
// published 70. Only that first completion counts: the 10 published later is ignored, and values
// stay stable for the rest of the run.
TEST_F(RemoteConfigFixture, FetchCompleteReReadsEveryCachedTypeOnce) {
    auto before = RemoteConfig::GetConfig<GameValueConfig>();
    auto adBefore = RemoteConfig::GetConfig<GameInterADRemoteConfig>();
    // This call also reads through the cached GameValueConfig, which is why the value published
    // next does not show yet.
    EXPECT_EQ(GameConst::GetHintCostCoinNum(), 100);

    SetRemoteValues({{"game_value_config", {{"hint_cost_coin", 70}}}});
    EXPECT_EQ(GameConst::GetHintCostCoinNum(), 100) << "cached until the fetch completes";
    RemoteConfig::OnFirebaseRemoteConfigFetchComplete();
    EXPECT_EQ(GameConst::GetHintCostCoinNum(), 70);
    EXPECT_NE(RemoteConfig::GetConfig<GameValueConfig>(), before);
    // The ad config had no remote value: dropped, then rebuilt from defaults on the next request.
    auto adAfter = RemoteConfig::GetConfig<GameInterADRemoteConfig>();
    EXPECT_NE(adAfter, adBefore);
    EXPECT_TRUE(adAfter->enable);

    SetRemoteValues({{"game_value_config", {{"hint_cost_coin", 10}}}});
    RemoteConfig::OnFirebaseRemoteConfigFetchComplete();
    EXPECT_EQ(GameConst::GetHintCostCoinNum(), 70) << "later fetches are not re-read";
}

// Publishing only loop_index 9 leaves datas empty. Until the fetch completes, GetChestTask answers
// from the built-in steps, with index 7 held to the last one (level 3). The completion then fills
// in the five steps and brings loop_index down to 4.
TEST_F(RemoteConfigFixture, DailyChestRepairAtTheFetch) {
    SetRemoteValues({{"main_daily_chest", {{"loop_index", 9}}}});
    auto early = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>();
    EXPECT_TRUE(early->datas.empty()) << "before the fetch the value is not repaired";
    EXPECT_EQ(early->GetChestTask(0).level, 1) << "but lookups use the built-in steps";
    EXPECT_EQ(early->GetChestTask(7).level, 3);

    RemoteConfig::OnFirebaseRemoteConfigFetchComplete();
    auto c = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>();
    EXPECT_EQ(c->datas.size(), 5u);
    EXPECT_EQ(c->loop_index, 4);

    // A second completion in the same run would not re-read anything, so the remote state has to
    // start over before the next value is tried.
    ResetRemote();
    nlohmann::json oneStep = nlohmann::json::parse(R"({"datas":[{"level":6,"coin":1}],"loop_index":-1})");
    SetRemoteValues({{"main_daily_chest", oneStep}});
    RemoteConfig::OnFirebaseRemoteConfigFetchComplete();
    c = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>();
    ASSERT_EQ(c->datas.size(), 1u);
    // With one step the only valid index is 0, so -1 is raised to it, and lookups on either side
    // of the list land on that step.
    EXPECT_EQ(c->loop_index, 0);
    EXPECT_EQ(c->GetChestTask(-1).level, 6);
    EXPECT_EQ(c->GetChestTask(7).level, 6);
}

TEST_F(RemoteConfigFixture, ChestTaskIndexClamps) {
    auto c = RemoteConfig::GetConfig<MainDailyChestRemoteConfig>();
    // Comparing addresses shows that the lookup hands out the stored step itself, not a copy.
    EXPECT_EQ(&c->GetChestTask(7), &c->datas[4]);
    EXPECT_EQ(&c->GetChestTask(-1), &c->datas[0]);
    EXPECT_EQ(c->GetNextTaskIndex(3), 3);
    // Index 5 lies past the five built-in steps and comes back as 4, which is both the last index
    // and the built-in loop_index.
    EXPECT_EQ(c->GetNextTaskIndex(5), 4);
}

// By default only enable and is_replenish_enable are on, so the replenish mode passes and the all
// mode does not. Having no mode counts as not allowed.
TEST_F(RemoteConfigFixture, TreasureHighlightByMode) {
    auto c = RemoteConfig::GetConfig<TreasureHighlightRemoteConfig>();
    EXPECT_TRUE(c->IsCanTreasureHighlight(LevelPlayType::ReplenishDisplay));
    EXPECT_FALSE(c->IsCanTreasureHighlight(LevelPlayType::AllDisplay));
    EXPECT_FALSE(c->IsCanTreasureHighlight(std::nullopt));
    // enable overrules the switches of the single modes. This writes into the cached object, and
    // the reset in TearDown keeps the change from reaching other tests.
    c->enable = false;
    EXPECT_FALSE(c->IsCanTreasureHighlight(LevelPlayType::ReplenishDisplay));
}

// Query parameters are dropped unless their key is protected, and an escaped slash in the path is
// decoded. So alt=media goes while generation=5 stays, and when no parameter is left the question
// mark goes as well.
TEST(CDNRemoteConfig, UrlRewriting) {
    CDNRemoteConfig c;
    c.InitConfig();
    EXPECT_EQ(c.protectedParamKeys, std::vector<std::string>{"generation"});
    EXPECT_EQ(c.FixUrlParameter("https://x/o/a%2Fb.bundle?alt=media&generation=5"),
              "https://x/o/a/b.bundle?generation=5");
    EXPECT_EQ(c.FixUrlParameter("https://x/a.json"), "https://x/a.json");
    EXPECT_EQ(c.FixUrlParameter("https://x/a.json?alt=media"), "https://x/a.json");

    c.main = "https://main/";
    c.fallback = "https://fb/";
    c.replace = {"https://origin/", "https://bucket/o/"};
    // The prefix listed in replace is swapped for main, or for fallback when the flag is true, and
    // the rest gets the same clean-up as above: Bundles%2Fa.bundle becomes Bundles/a.bundle and
    // only generation=3 survives.
    EXPECT_EQ(c.GetUrl("https://bucket/o/Bundles%2Fa.bundle?alt=media&generation=3", false),
              "https://main/Bundles/a.bundle?generation=3");
    EXPECT_EQ(c.GetUrl("https://origin/x.bundle", true), "https://fb/x.bundle");
}
