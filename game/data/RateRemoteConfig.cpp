#include "game/data/RateRemoteConfig.h"

#include "game/data/JsonFields.h"

void RateRemoteConfig::InitConfig() {
    last_pop_gap_days = 7;
    finish_levels = 2;
}

void RateRemoteConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "app_rater");
    JsonFields::Read(j, "last_pop_gap_days", last_pop_gap_days);
    JsonFields::Read(j, "finish_levels", finish_levels);
}
