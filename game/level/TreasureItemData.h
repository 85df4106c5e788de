// The data of one treasure list cell: the treasure id, its icon and how many instances to find.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

struct TreasureItemData {
    std::string id;
    std::shared_ptr<engine::Sprite> itemIcon;
    int num = 0;
};
