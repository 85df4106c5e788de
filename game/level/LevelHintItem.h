// The pulsing circle a hint puts over one treasure instance on the map: it follows the instance every
// frame, closes when the instance is tapped, and a tap on the circle counts as a tap on its instance
// (the level camera reads TreasureId and InteractionItem). It does not decide when a hint may be used.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/data/CoroutineUtil.h"
#include "game/level/InteractionItem.h"

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

class LevelHintItem : public engine::Behaviour {
    VT_COMPONENT(LevelHintItem)
public:
    // Name of the circles' pool and of the scene object they are spawned under.
    static inline const std::string PoolName = "LevelHintItem";
    static inline const std::string RootName = "MapLevelItem";
    // Resource tag the circle template is held under.
    static inline const std::string ResTag = "level_hint_item";
    // Where a closed circle waits (world).
    static constexpr engine::Vec3 ParkPosition{100, 100, 0};

    LevelHintItem() = default;
    LevelHintItem(const LevelHintItem& o) : Behaviour(o), _tipCircleRect(o._tipCircleRect) {}

    bool IsShowing = false;
    // The circle picture's base size in design pixels (set in the template).
    engine::Vec2 _tipCircleRect{336, 336};

    // Spawns a circle from the "LevelHintItem" pool under the "MapLevelItem" object and starts it on
    // the instance; null (logged) without an instance or when no circle can be made.
    static LevelHintItem* ShowHintItem(Map::InteractionItem* item);

    // A copy: the level screen reads it while the find it starts closes this circle.
    std::string TreasureId() const { return _treasureId; }
    Map::InteractionItem* InteractionItem() const { return _interactionItem.Get(); }
    engine::Vec3 OriginScale() const { return _originScale; }
    engine::Vec3 EndScale() const { return _endScale; }

    // Sizes the circle to the instance, starts the pulse, hooks the instance's click and follows it.
    void StartShowHint(Map::InteractionItem* item);
    // Points the circle at an instance without showing it (no pulse, no following, no click hook).
    void SetTarget(Map::InteractionItem* item);
    // Takes the circle off its instance and gives it back to its pool.
    void CloseHint();
    // One frame of following: the centre of the instance's sprite bounds, z 0.
    void FollowStep();

    void OnDisable() override;
    void OnDestroy() override;

private:
    // Unregisters the frame step, unhooks the instance, stops the pulse and forgets the instance.
    void Release();

    std::string _treasureId;
    engine::Ref<Map::InteractionItem> _interactionItem;
    engine::Ref<engine::Transform> _followTransform;
    std::vector<engine::Ref<engine::SpriteRenderer>> _followSpriteRenderers;
    engine::Sequence _sequence;
    engine::Vec3 _originScale{1, 1, 1};
    engine::Vec3 _endScale{1, 1, 1};
    bool _registered = false;
    engine::Ref<CoroutineUtil> _hub;
    static inline engine::Ref<engine::Transform> _levelHintItemRoot;
};
