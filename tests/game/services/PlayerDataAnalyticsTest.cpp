/*
 * Checks that changes to the player's records go out as user properties and currency events, and
 * that a remote value which cannot be parsed is queued as an exception. The fixture loads the
 * records, starts level "3" and then starts the service. The table test runs its actions one after
 * another on the same player, and Sent reduces the log of each action to the lines that matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/Debug.h"
#include "game/data/GameValueConfig.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/support/GameFixture.h"
#include "game/data/support/RemoteValues.h"
#include "game/services/FirebaseUtil.h"
#include "game/services/OlvoSDKService.h"

namespace {

// The records reach analytics and crash reporting only through what the service start connects.
class PlayerDataAnalyticsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fatal assertion in the base ends only the base's SetUp; without this return the
        // records would be loaded without a prepared engine.
        if (HasFatalFailure()) return;
        LoadRecords();
        // This is where the "level_name":"3" in the expected events comes from.
        LocalData::Instance().StartLevel("3");
        // The argument is the action to run once the cloud suite is ready; these tests need none.
        OlvoSDKService::Instance().InitService(nullptr);
    }
    void TearDown() override {
        // The service goes first, while the records and the engine it is connected to still exist.
        OlvoSDKService::DestroyInstance();
        testsupport::ResetRemote();
        GameFixture::TearDown();
    }
    // The user properties and currency events logged, in order.
    static std::vector<std::string> Sent(const engine::LogCapture& log) {
        std::vector<std::string> out;
        for (auto& line : log.Lines()) {
            auto at = line.text.find("SetUserProperty -> ");
            // 19 is the length of the searched text "SetUserProperty -> ", so only the name and
            // value are kept; the 10 below does the same for "LogEvent: ".
            if (at != std::string::npos) out.push_back(line.text.substr(at + 19));
            at = line.text.find("LogEvent: ");
            // The leading underscore and the trailing space match the end of an event name such as
            // earn_virtual_currency, and not the parameter key virtual_currency_name, so other
            // events are left out.
            if (at != std::string::npos && line.text.find("_virtual_currency ", at) != std::string::npos)
                out.push_back(line.text.substr(at + 10));
        }
        return out;
    }
};

TEST_F(PlayerDataAnalyticsTest, EveryRecordChangeSendsItsPropertiesAndCurrencyEvents) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> sent;
    };
    auto& p = PlayerData::Instance();
    // Order matters, since each row starts from the balances the one before it left. Coins go 100,
    // 120, 125, 25, and the price of 50 is then refused with 25 held. Hints go from 2 to 3, and
    // asking for 5 takes them to 0 while the event still reports 5. Inserting or moving a row
    // shifts the balances expected after it.
    const std::vector<Case> cases = {
        {"coins earned",
         [&] { p.AddProp("daily_rewarded", EPropId::Coin, 20); },
         {"propertyName:coin, propertyValue:120",
          R"(earn_virtual_currency {"balance":120,"item_category":"daily_rewarded","level_name":"3","value":20,"virtual_currency_name":"coin"})"}},
        {"cheat earnings are not reported",
         [&] { p.AddProp("cheat", EPropId::Coin, 5); },
         {"propertyName:coin, propertyValue:125"}},
        {"hints earned",
         [&] { p.AddProp("main_rewardedget", EPropId::Hint, 1); },
         {"propertyName:hint, propertyValue:3",
          R"(earn_virtual_currency {"balance":3,"item_category":"main_rewardedget","level_name":"3","value":1,"virtual_currency_name":"hint"})"}},
        {"no currency name: dropped", [&] { p.AddProp("shop", EPropId::RemoveAD, 1); }, {}},
        {"coins spent",
         [&] { p.CostProp("main_buyhint", EPropId::Coin, 100); },
         {"propertyName:coin, propertyValue:25",
          R"(spend_virtual_currency {"balance":25,"item_category":"main_buyhint","level_name":"3","value":100,"virtual_currency_name":"coin"})"}},
        {"hints spent: the value is the ask",
         [&] { p.CostProp("main_hint", EPropId::Hint, 5); },
         {"propertyName:hint, propertyValue:0",
          R"(spend_virtual_currency {"balance":0,"item_category":"main_hint","level_name":"3","value":5,"virtual_currency_name":"hint"})"}},
        {"a refused price sends nothing", [&] { p.CostProp("main_buyhint", EPropId::Coin, 50); }, {}},
        {"lives are switched off", [&] { p.CostProp("level", EPropId::Life, 1); }, {}},
        {"a win",
         [&] { p.LevelSuccess(); },
         {"propertyName:b_level, propertyValue:1", "propertyName:b_play, propertyValue:1"}},
        {"the cheat level", [&] { p.CheatSetBLevel(7); }, {"propertyName:b_level, propertyValue:7"}},
    };
    for (const Case& c : cases) {
        // A fresh capture for each action, so that a row sees only what its own action sent.
        engine::LogCapture log;
        c.act();
        EXPECT_EQ(Sent(log), c.sent) << c.what;
    }
    // The RemoveAD row sent nothing, yet the purchase itself took effect.
    EXPECT_TRUE(p.is_remove_ad);
    EXPECT_EQ(p.life.life, 5) << "lives are switched off";

    // A second start on the same host does not send everything twice.
    OlvoSDKService::Instance().InitService(nullptr);
    engine::LogCapture log;
    p.AddProp("daily_rewarded", EPropId::Coin, 1);
    // One property and one currency event; records connected twice would give four lines.
    EXPECT_EQ(Sent(log).size(), 2u);
}

TEST_F(PlayerDataAnalyticsTest, AnUnreadableRemoteValueIsACrashReport) {
    // The JSON breaks off after the colon, so parsing fails and the built-in cost of 100 applies.
    testsupport::SetRemoteValues({{"game_value_config", "{\"hint_cost_coin\":"}});
    EXPECT_EQ(RemoteConfig::GetConfig<GameValueConfig>()->hint_cost_coin, 100) << "the defaults";
    // Fatal, because the next line reads the first element. The report is still queued since crash
    // reporting was not made ready in this test.
    ASSERT_EQ(FirebaseUtil::PendingExceptions().size(), 1u);
    EXPECT_EQ(FirebaseUtil::PendingExceptions()[0].log, "RemoteConfig: game_value_config");
}

} // namespace
