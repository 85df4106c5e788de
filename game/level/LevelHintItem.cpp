#include "game/level/LevelHintItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

VT_REGISTER_COMPONENT(LevelHintItem)

void LevelHintItem::SetTarget(Map::InteractionItem* item) {
    _interactionItem = item;
    _treasureId = item && item->gameObject() ? item->gameObject()->name : std::string();
}
