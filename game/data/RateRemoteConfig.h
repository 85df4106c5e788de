// Rate-prompt tuning ("app_rater"): days between prompts and levels passed before the first one.
// The gate itself (IsCanShowRate) reads the player and rate records.
#pragma once
#include "game/data/IRemoteConfig.h"

class RateRemoteConfig : public IRemoteConfig {
public:
    int last_pop_gap_days = 0;
    int finish_levels = 0;
    // Sound ranges of published values; outside them the built-in value holds.
    static constexpr int MaxGapDays = 3650;
    static constexpr int MaxFinishLevels = 100000;

    std::string remoteKey() const override { return "app_rater"; }
    void InitConfig() override;
    void FromJson(const nlohmann::json& j) override;

    // The rate prompt's gate: not rated five stars, enough levels passed, and the gap since the last
    // answer over. Each refusal is logged through the SDK logger.
    static bool IsCanShowRate();
};
