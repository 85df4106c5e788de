/*
 * Reports the player's currency changes and progress through the SDK. Earning and spending pass
 * the same filter and share one event builder, so both events carry the same members and differ
 * only in name. InitGameAnalytics reads the player data, which must be loaded by then, and
 * publishes it as user properties.
 */
#include "services/GameAnalytics.h"

#include <nlohmann/json.hpp>

#include "game/data/GameConst.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerData.h"
#include "services/sdk/OlvoSDK.h"

namespace {
// Keeps cheated amounts and unnamed currencies or categories out of the statistics. The amount is
// not looked at, so a value of zero is still sent.
bool IsDropped(const std::string& currency, const std::string& category) {
    return currency.empty() || category.empty() || category == "cheat";
}

void SendCurrency(const char* event, const std::string& currency, const std::string& category,
                  const std::string& level, int value, int balance) {
    nlohmann::json p = nlohmann::json::object();
    p["virtual_currency_name"] = currency;
    p["item_category"] = category;
    p["level_name"] = level;
    p["value"] = value;
    p["balance"] = balance;
    Olvo::OlvoSDK::LogEvent(event, p, -1);
}
} // namespace

// The pair also goes to the crash reports, so a crash can be read together with the player's
// state.
void GameAnalytics::SetUserProperty(const std::string& key, const std::string& value) {
    Olvo::OlvoSDK::SetUserProperty(key, value);
    Olvo::OlvoSDK::CrashSetCustomKeys(key, value);
}

void GameAnalytics::EarnVirtualCurrency(const std::string& virtual_currency_name,
                                        const std::string& earn_category, const std::string& level_id,
                                        int value, int balance) {
    if (IsDropped(virtual_currency_name, earn_category)) return;
    SendCurrency("earn_virtual_currency", virtual_currency_name, earn_category, level_id, value, balance);
}

void GameAnalytics::SpendVirtualCurrency(const std::string& virtual_currency_name,
                                         const std::string& cost_category, const std::string& level_id,
                                         int value, int balance) {
    if (IsDropped(virtual_currency_name, cost_category)) return;
    SendCurrency("spend_virtual_currency", virtual_currency_name, cost_category, level_id, value, balance);
}

void GameAnalytics::InitGameAnalytics() {
    auto& p = PlayerData::Instance();
    const std::string& level = LocalData::Instance().last_play_level_name;
    SetUserProperty("b_level", std::to_string(p.b_level));
    SetUserProperty("b_play", std::to_string(p.b_play));
    // The starting gift is reported only while b_play is 0. Its value is the fixed default amount
    // and its balance is what the player holds now, so the two may differ.
    if (p.b_play == 0)
        EarnVirtualCurrency(GameConst::GetCurrencyName(EPropId::Coin), earn_coin_newuser_gift, level,
                            GameConst::Value_PlayerDefaultCoin, p.coin);
    SetUserProperty("coin", std::to_string(p.coin));
    if (p.b_play == 0)
        EarnVirtualCurrency(GameConst::GetCurrencyName(EPropId::Hint), earn_hint_newuser_gift, level,
                            GameConst::Value_PlayerDefaultHint, p.hint);
    SetUserProperty("hint", std::to_string(p.hint));
}
