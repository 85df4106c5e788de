/*
 * Builds the game's analytics events and user properties and sends them through the SDK. Currency
 * events and property updates arrive from the player data's event bus through the handlers below,
 * while level, tutorial and rate events are direct calls. Both currency methods pass the same
 * filter and share one payload builder. InitGameAnalytics sends the starting values, and the bus
 * handlers keep them current after that.
 */
#include "game/services/GameAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/platform/PrefsStore.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerData.h"
#include "sdk/OlvoSDK.h"
#include "sdk/OlvoSettings.h"

namespace {
bool IsDropped(const std::string& currency, const std::string& category) {
    return currency.empty() || category.empty() || category == "cheat";
}

// Earned and spent events share these field names, so only the event name tells them apart; value
// is passed on as given, with no sign change.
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

// Currency events from the bus carry no level of their own, so they are attributed to the level
// played last, even when the change happens outside a level.
const std::string& LevelName() {
    return LocalData::Instance().last_play_level_name;
}
// The counter's name serves directly as the property key, so renaming a counter also renames its
// property.
void OnCounter(std::string counter, int value) {
    GameAnalytics::SetUserProperty(counter, std::to_string(value));
}
// Only the new total is mirrored. The category and delta are left to the earned and spent events,
// so one change is not sent as two currency events.
void OnCoin(std::string category, int delta, int total) {
    GameAnalytics::SetUserProperty(GameAnalytics::property_coin, std::to_string(total));
}
void OnHint(std::string category, int delta, int total) {
    GameAnalytics::SetUserProperty(GameAnalytics::property_hint, std::to_string(total));
}
void OnEarned(std::string category, EPropId id, int value, int balance) {
    GameAnalytics::EarnVirtualCurrency(GameConst::GetCurrencyName(id), category, LevelName(), value, balance);
}
void OnSpent(std::string category, EPropId id, int value, int balance) {
    GameAnalytics::SpendVirtualCurrency(GameConst::GetCurrencyName(id), category, LevelName(), value,
                                        balance);
}

// The argument types are deduced from the handler, so its parameter list has to match what the
// event is fired with. Removing first keeps a single registration: a second one would send each
// currency event twice.
template <class... A> void Listen(EventKit& bus, const std::string& id, void (*handler)(A...)) {
    EventDelegate<A...> callback(handler);
    bus.RemoveEvent(id, callback);
    bus.AddEvent(id, callback);
}
} // namespace

void GameAnalytics::ListenToPlayerData() {
    EventKit* bus = GameStore::Events();
    // Without a bus nothing is registered and nothing is remembered, so the call has to be
    // repeated once a bus exists.
    if (!bus) return;
    Listen(*bus, GameConst::Event_PlayerCounterChange, &OnCounter);
    Listen(*bus, GameConst::Event_CoinChange, &OnCoin);
    Listen(*bus, GameConst::Event_HintChange, &OnHint);
    Listen(*bus, GameConst::Event_PropEarned, &OnEarned);
    Listen(*bus, GameConst::Event_PropSpent, &OnSpent);
}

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
    // The gifts are reported once per install: a player who has not won a level yet starts the game
    // many times.
    const bool gifts = p.b_play == 0 && engine::PrefsStore::GetInt(NewUserGiftSentKey, 0) == 0;
    SetUserProperty("b_level", std::to_string(p.b_level));
    SetUserProperty("b_play", std::to_string(p.b_play));
    // The value is the fixed starting amount, while the balance is what the player holds now, so
    // the two differ if coins have changed since. The same holds for the hints below.
    if (gifts)
        EarnVirtualCurrency(GameConst::GetCurrencyName(EPropId::Coin), earn_coin_newuser_gift, level,
                            GameConst::Value_PlayerDefaultCoin, p.coin);
    SetUserProperty("coin", std::to_string(p.coin));
    if (gifts)
        EarnVirtualCurrency(GameConst::GetCurrencyName(EPropId::Hint), earn_hint_newuser_gift, level,
                            GameConst::Value_PlayerDefaultHint, p.hint);
    SetUserProperty("hint", std::to_string(p.hint));
    // The key is stored only after both gift events are sent, so a stop in between repeats them on
    // the next start rather than losing them. Save writes it out at once instead of waiting for a
    // later save.
    if (gifts) {
        engine::PrefsStore::SetInt(NewUserGiftSentKey, 1);
        engine::PrefsStore::Save();
    }
}

// The nested braces become a JSON object only because each inner pair starts with a string key; an
// entry of another shape would turn the whole value into an array.
void GameAnalytics::LevelStart(int level, const std::string& level_name, const std::string& level_category,
                               const std::string& start_type, int play_count, const std::string& level_id) {
    Olvo::OlvoSDK::LogEvent("level_start",
                            {{"level", level},
                             {"level_name", level_name},
                             {"item_category", level_category},
                             {"start_type", start_type},
                             {"play_count", play_count},
                             {"item_id", level_id}},
                            -1);
}

// The success flag is not part of the payload and is not checked against the result text; it only
// decides whether the numbered success event follows.
void GameAnalytics::LevelEnd(int level, const std::string& level_name, const std::string& level_category,
                             const std::string& result, bool success, int duration, int level_duration,
                             int revive, const std::string& level_id, int step) {
    Olvo::OlvoSDK::LogEvent("level_end",
                            {{"level", level},
                             {"level_name", level_name},
                             {"item_category", level_category},
                             {"result", result},
                             {"duration", duration},
                             {"level_duration", level_duration},
                             {"revive", revive},
                             {"item_id", level_id},
                             {"step", step}},
                            -1);
    // Uses the b_play stored at this moment, so whether the caller has already counted this win
    // decides the number in the event's name.
    if (success) LevelEndSuccess(PlayerData::Instance().b_play);
}

void GameAnalytics::LevelEndSuccess(int b_play) {
    // The limit is inclusive: with levelEndSuccessNum at 5, a b_play of 5 sends
    // "level_end_success_5" and 6 sends nothing. It also bounds how many distinct event names can
    // arise, since each count has its own.
    if (b_play > Olvo::OlvoSettings::Instance().AnalyticsSetting.levelEndSuccessNum) return;
    Olvo::OlvoSDK::LogEvent("level_end_success_" + std::to_string(b_play), nlohmann::json::object(), -1);
}

// The tutorial methods keep no state: order and repetition are up to the caller, and a step called
// twice is sent twice.
void GameAnalytics::TutorialBegin() {
    Olvo::OlvoSDK::LogEvent("tutorial_begin", nlohmann::json::object(), -1);
}

void GameAnalytics::Tutorial1Clk() {
    Olvo::OlvoSDK::LogEvent("tutorial_1_next_clk", nlohmann::json::object(), -1);
}

void GameAnalytics::Tutorial2Imp() {
    Olvo::OlvoSDK::LogEvent("tutorial_2_imp", nlohmann::json::object(), -1);
}

void GameAnalytics::Tutorial2Clk() {
    Olvo::OlvoSDK::LogEvent("tutorial_2_next_clk", nlohmann::json::object(), -1);
}

void GameAnalytics::Tutorial3Imp() {
    Olvo::OlvoSDK::LogEvent("tutorial_3_imp", nlohmann::json::object(), -1);
}

void GameAnalytics::Tutorial3Clk() {
    Olvo::OlvoSDK::LogEvent("tutorial_3_next_clk", nlohmann::json::object(), -1);
}

void GameAnalytics::TutorialComplete() {
    Olvo::OlvoSDK::LogEvent("tutorial_complete", nlohmann::json::object(), -1);
}

void GameAnalytics::RateImp() {
    Olvo::OlvoSDK::LogEvent("rate_imp", nlohmann::json::object(), -1);
}

// The score is sent as the text it was given, with no range check or conversion to a number.
void GameAnalytics::RateClk(const std::string& score) {
    nlohmann::json p = nlohmann::json::object();
    p["item_name"] = score;
    Olvo::OlvoSDK::LogEvent("rate_clk", p, -1);
}
