/*
 * Fills the interstitial gate from built-in or published values, replacing out-of-range numbers
 * one by one.
 */
#include "game/data/GameInterADRemoteConfig.h"

#include "game/data/JsonFields.h"

void GameInterADRemoteConfig::InitConfig() {
    enable = true;
    pass_level = 4;
    cold_time = 60;
}

void GameInterADRemoteConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "inter_ad_config");
    JsonFields::Read(j, "enable", enable);
    JsonFields::Read(j, "pass_level", pass_level);
    JsonFields::Read(j, "cold_time", cold_time);
    // A fresh object supplies the fallbacks because the fields here are already overwritten. A
    // cold_time of 700000 exceeds 604800 and becomes 60.
    GameInterADRemoteConfig builtIn;
    builtIn.InitConfig();
    JsonFields::KeepInRange(remoteKey(), "pass_level", pass_level, 0, MaxPassLevel, builtIn.pass_level);
    JsonFields::KeepInRange(remoteKey(), "cold_time", cold_time, 0, MaxColdTime, builtIn.cold_time);
}
