// Economy tuning ("game_value_config"): the coin price of one hint.
#pragma once
#include "game/data/IRemoteConfig.h"

class GameValueConfig : public IRemoteConfig {
public:
    int hint_cost_coin = 0;
    // The sound range of a published price; outside it the built-in price holds.
    static constexpr int MaxHintCostCoin = 1000000;

    std::string remoteKey() const override { return "game_value_config"; }
    void InitConfig() override { hint_cost_coin = 100; }
    void FromJson(const nlohmann::json& j) override;
};
