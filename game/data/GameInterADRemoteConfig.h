// Interstitial gate tuning ("inter_ad_config"): on/off, levels to pass first, cool-down seconds.
// A published value replaces the defaults as a whole: a value without "enable" turns the gate off.
#pragma once
#include "game/data/IRemoteConfig.h"

class GameInterADRemoteConfig : public IRemoteConfig {
public:
    bool enable = false;
    int pass_level = 0;
    int cold_time = 0;
    // Sound ranges of published values (levels, seconds); outside them the built-in value holds.
    static constexpr int MaxPassLevel = 100000;
    static constexpr int MaxColdTime = 7 * 86400;

    std::string remoteKey() const override { return "inter_ad_config"; }
    void InitConfig() override;
    void FromJson(const nlohmann::json& j) override;
};
