/*
 * Reads one map record from JSON: the two plain fields, then the six items through one table of
 * keys and members, then the texts.
 */
#include "game/data/QuenvarMapItemConfig.h"

#include "game/data/JsonFields.h"

void QuenvarMapItemConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "QuenvarMapItemConfig");
    JsonFields::Read(j, "map_id", map_id);
    JsonFields::Read(j, "unlock_level", unlock_level);
    std::pair<const char*, DBItemConfig*> items[] = {
        {"base_map", &base_map},
        {"base_scene", &base_scene},
        {"classic_adapter", &classic_adapter},
        {"classic_treasure_pos", &classic_treasure_pos},
        {"match_adapter", &match_adapter},
        {"match_treasure_pos", &match_treasure_pos},
    };
    // An item that is missing or null leaves its member as it was, since FromJson is not called
    // for it.
    for (auto& [name, item] : items)
        if (auto it = j.find(name); it != j.end() && !it->is_null()) item->FromJson(*it);
    if (auto it = j.find("multilingual"); it != j.end() && !it->is_null()) multilingual.FromJson(*it);
}
