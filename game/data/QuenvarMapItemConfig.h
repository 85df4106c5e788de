// Record of one challenge map: its id, the player level that unlocks it, the downloadable items of
// its map, scene and play layouts, and its name in every language. The game does not use it; its map
// and scene have no download address (GetMapUrl and GetSceneUrl give "").
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/DBItemConfig.h"
#include "game/data/Multilingual.h"

class QuenvarMapItemConfig {
public:
    std::string map_id;
    int unlock_level = 0;
    DBItemConfig base_map;
    DBItemConfig base_scene;
    Multilingual multilingual;
    DBItemConfig classic_adapter;
    DBItemConfig classic_treasure_pos;
    DBItemConfig match_adapter;
    DBItemConfig match_treasure_pos;

    void FromJson(const nlohmann::json& j);
    std::string GetMapUrl() const { return ""; }
    std::string GetSceneUrl() const { return ""; }
};
