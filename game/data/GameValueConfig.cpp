/*
 * Reads the published hint price, falling back to the built-in 100 outside 0 to 1000000.
 */
#include "game/data/GameValueConfig.h"

#include "game/data/JsonFields.h"

void GameValueConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "game_value_config");
    JsonFields::Read(j, "hint_cost_coin", hint_cost_coin);
    // Needed because the field is already overwritten.
    GameValueConfig builtIn;
    builtIn.InitConfig();
    JsonFields::KeepInRange(remoteKey(), "hint_cost_coin", hint_cost_coin, 0, MaxHintCostCoin,
                            builtIn.hint_cost_coin);
}
