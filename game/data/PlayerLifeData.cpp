/*
 * Converts the life record to and from its stored JSON text. PlayerData writes it after life
 * changes and reads it back at start-up.
 */
#include "game/data/PlayerLifeData.h"

#include <nlohmann/json.hpp>

#include "game/data/GameConst.h"
#include "game/data/JsonFields.h"

// A stamp of 0 means nothing is pending; CostLife and AddUnlimitedLifeTime test for it and then
// count from the current time.
void PlayerLifeData::SetDefaultValue() {
    isUnlimited = false;
    life = GameConst::Value_PlayerMaxLife;
    lifeFullTimestamp = 0;
    unlimitedEndTimestamp = 0;
}

// Only booleans and integers are written, so no value needs escaping.
std::string PlayerLifeData::ToJson() const {
    // Built by hand so the members keep their declared order.
    return "{\"isUnlimited\":" + std::string(isUnlimited ? "true" : "false") +
           ",\"life\":" + std::to_string(life) +
           ",\"lifeFullTimestamp\":" + std::to_string(lifeFullTimestamp) +
           ",\"unlimitedEndTimestamp\":" + std::to_string(unlimitedEndTimestamp) + "}";
}

bool PlayerLifeData::FromJson(const std::string& text) {
    auto j = nlohmann::json::parse(text); // throws on bad text; the caller logs it
    // Valid JSON that is no object, such as [] or 7, returns false, while broken text has already
    // thrown. InitLifeData answers both with the default record.
    if (!j.is_object()) return false;
    JsonFields::Read(j, "isUnlimited", isUnlimited);
    JsonFields::Read(j, "life", life);
    JsonFields::Read(j, "lifeFullTimestamp", lifeFullTimestamp);
    JsonFields::Read(j, "unlimitedEndTimestamp", unlimitedEndTimestamp);
    return true;
}
