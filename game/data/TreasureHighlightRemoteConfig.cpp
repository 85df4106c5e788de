/*
 * Layers three steps: InitConfig sets the built-in switches, FromJson reads the JSON object's
 * fields into the same members, and IsCanTreasureHighlight answers from whatever they then hold.
 */
#include "game/data/TreasureHighlightRemoteConfig.h"

#include "game/data/JsonFields.h"

// Until this runs, the member initialisers leave every switch off; afterwards the master switch is
// on and replenish is the one mode that highlights.
void TreasureHighlightRemoteConfig::InitConfig() {
    enable = true;
    is_all_enable = false;
    is_stage_enable = false;
    is_replenish_enable = true;
    is_single_enable = false;
}

void TreasureHighlightRemoteConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "treasure_highlight");
    JsonFields::Read(j, "enable", enable);
    JsonFields::Read(j, "is_all_enable", is_all_enable);
    JsonFields::Read(j, "is_stage_enable", is_stage_enable);
    JsonFields::Read(j, "is_replenish_enable", is_replenish_enable);
    JsonFields::Read(j, "is_single_enable", is_single_enable);
}

bool TreasureHighlightRemoteConfig::IsCanTreasureHighlight(std::optional<LevelPlayType> mode) const {
    // The empty optional is ruled out here, so the dereference in the switch is valid.
    if (!enable || !mode) return false;
    switch (*mode) {
    case LevelPlayType::AllDisplay:
        return is_all_enable;
    case LevelPlayType::StageDisplay:
        return is_stage_enable;
    case LevelPlayType::ReplenishDisplay:
        return is_replenish_enable;
    case LevelPlayType::SingleDisplay:
        return is_single_enable;
    }
    return false;
}
