// The game's analytics vocabulary: category strings and the typed events sent through the SDK facade.
// The player's records are mirrored from their events (ListenToPlayerData); level, tutorial and rate
// events are sent by their callers.
#pragma once
#include <string>

class GameAnalytics {
public:
    static inline const std::string property_hint = "hint";
    static inline const std::string property_coin = "coin";
    static inline const std::string category_level_main = "main";
    static inline const std::string level_start_play = "play";
    static inline const std::string level_start_replay = "replay";
    static inline const std::string level_start_continue = "continue";
    static inline const std::string level_end_success = "success";
    static inline const std::string level_end_fail = "fail";
    static inline const std::string level_end_exit = "exit";
    static inline const std::string earn_coin_newuser_gift = "newuser_gift";
    static inline const std::string earn_coin_daily_rewarded = "daily_rewarded";
    static inline const std::string earn_hint_newuser_gift = "newuser_gift";
    static inline const std::string earn_hint_home_coinbuy = "home_coinbuy";
    static inline const std::string earn_hint_main_coinbuy = "main_coinbuy";
    static inline const std::string earn_hint_mainshop_coinbuy = "mainshop_coinbuy";
    static inline const std::string earn_hint_main_rewardedget = "main_rewardedget";
    static inline const std::string cost_coin_home_buyhint = "home_buyhint";
    static inline const std::string cost_coin_main_buyhint = "main_buyhint";
    static inline const std::string cost_coin_mainshop_buyhint = "mainshop_buyhint";
    static inline const std::string cost_hint_main_hint = "main_hint";
    static inline const std::string category_iads_main_start = "main_start";
    static inline const std::string category_iads_main_end = "main_end";
    static inline const std::string category_iads_gohome = "gohome";
    static inline const std::string category_rads_main_hint = "main_hint";
    static inline const std::string category_rads_dally_rewarded = "dally_rewarded";

    // Once the cloud suite is ready: the player's levels, coins and hints as user properties, and the
    // new-user gifts for a player who has not won a level yet, once per install.
    static void InitGameAnalytics();
    // Mirrors the player's records as they change: coins, hints and counters as user properties, each
    // prop earned or spent as a currency event. Listens on the host's event bus; calling it again on
    // the same bus changes nothing.
    static void ListenToPlayerData();
    // Stored once the new-user gifts were reported.
    static inline const std::string NewUserGiftSentKey = "analytics_newuser_gift_sent";
    // User property, also set as a crash-report key.
    static void SetUserProperty(const std::string& key, const std::string& value);
    // Dropped when the currency name or category is empty, or the category is "cheat".
    static void EarnVirtualCurrency(const std::string& virtual_currency_name,
                                    const std::string& earn_category, const std::string& level_id, int value,
                                    int balance);
    // "level_start" and "level_end" (the SDK's priority table sends them urgent); a won level's end also
    // sends LevelEndSuccess.
    static void LevelStart(int level, const std::string& level_name, const std::string& level_category,
                           const std::string& start_type, int play_count, const std::string& level_id);
    static void LevelEnd(int level, const std::string& level_name, const std::string& level_category,
                         const std::string& result, bool success, int duration, int level_duration,
                         int revive, const std::string& level_id, int step);
    // "level_end_success_<b_play>" while b_play is at most the SDK settings' levelEndSuccessNum.
    static void LevelEndSuccess(int b_play);
    // The first-level tutorial's steps, without parameters.
    static void TutorialBegin();
    static void Tutorial1Clk();
    static void Tutorial2Imp();
    static void Tutorial2Clk();
    static void Tutorial3Imp();
    static void Tutorial3Clk();
    static void TutorialComplete();
    // The rate prompt shown ("rate_imp", no parameters) and answered ("rate_clk" with the stars as
    // "item_name").
    static void RateImp();
    static void RateClk(const std::string& score);
    static void SpendVirtualCurrency(const std::string& virtual_currency_name,
                                     const std::string& cost_category, const std::string& level_id, int value,
                                     int balance);
};
