// The hint circle over a treasure instance, as far as the level camera needs it: a tap on the circle
// counts as a tap on the instance it points at. The circle's showing, following and closing come with
// the level screen.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/level/InteractionItem.h"

class LevelHintItem : public engine::Behaviour {
    VT_COMPONENT(LevelHintItem)
public:
    const std::string& TreasureId() const { return _treasureId; }
    Map::InteractionItem* InteractionItem() const { return _interactionItem.Get(); }
    // Points the circle at an instance (its treasure id is the instance's object name).
    void SetTarget(Map::InteractionItem* item);

private:
    std::string _treasureId;
    engine::Ref<Map::InteractionItem> _interactionItem;
};
