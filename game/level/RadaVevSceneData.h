// What a level scene tells the game about itself: the starting zoom, the map rectangle, one list icon
// per treasure id (each sprite named like its id) and the prompt picture. Authored in the scene (the
// level builder writes it); the game reads it and never writes it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Map {
// An authored placement record of the scene; nothing in the game reads it.
struct TreasureItemData {
    std::string id;
    engine::Vec2 pos;
    float rotation = 0;
};
} // namespace Map

class RadaVevSceneData : public engine::Component {
    VT_COMPONENT(RadaVevSceneData)
public:
    engine::Vec2 cameraPos;
    float cameraSize = 4.f;
    engine::Vec2 mapLeftBottom;
    engine::Vec2 mapRightTop;
    int treasureNum = 0;
    std::vector<Map::TreasureItemData> treasureDatas;
    std::vector<std::shared_ptr<engine::Sprite>> treasureSprites;
    std::shared_ptr<engine::Sprite> promptTexture;
};
