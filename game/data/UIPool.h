// The UI effect pool: keeps the object pools placed on its own object, by template name, and
// spawns short-lived effects (the particle bursts of a found item or a collected coin). It sits on
// an object of the game's scene content; spawning before that object started finds no pool.
#pragma once
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/tween/Sequence.h"
#include "framework/core/MonoSingleton.h"

class UIPool : public MonoSingleton<UIPool> {
    VT_COMPONENT(UIPool)
public:
    engine::GameObjectPool* GetPool(const std::string& name) const;
    engine::GameObjectPool* GetPool(const engine::GameObject* templateObject) const;

    // A copy from the named pool at the position, with no rotation, under the pool's object. Throws
    // std::logic_error "找不到<name>名称地对象池" when there is no such pool.
    engine::GameObject* Spawn(const std::string& name, engine::Vec3 position);
    engine::GameObject* Spawn(const engine::GameObject* templateObject, engine::Vec3 position);

    // The named burst at the position, back in its pool after the delay.
    engine::GameObject* ShowExplosion02(engine::Vec3 position, float despawnDelay);
    engine::GameObject* ShowExplosion03(engine::Vec3 position, float despawnDelay);

    // `count` copies fly from start to end on randomly bent paths, one every `span` seconds, each
    // going back to its pool when it arrives.
    engine::Sequence FlyItem(const std::string& poolName, engine::Vec3 start, engine::Vec3 end, int count,
                             float duration, float span);

    void Start() override;
    void OnDestroy() override;

private:
    std::map<std::string, engine::Ref<engine::GameObjectPool>> _poolDict;
};
