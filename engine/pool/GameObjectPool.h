// A pool of copies of one template (an asset address, or a template object in the scene): Spawn
// hands out an inactive copy or makes a new one, Despawn (now or after a delay) deactivates it and
// keeps it for the next Spawn. Pools are found by their template's name or by a spawned copy.
// Copies live under the pool's object unless spawned under another parent; they go with the pool.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

class GameObjectPool : public Behaviour {
    VT_COMPONENT(GameObjectPool)
public:
    GameObjectPool() = default;
    GameObjectPool(const GameObjectPool& o);
    ~GameObjectPool() override;

    std::string templateAddress; // an asset address of a template (".prefab")
    Ref<GameObject> prefab;      // or a template object to copy
    int preload = 0;             // copies made when the pool starts

    // The template's name: the prefab object's name, else the address's file name without extension.
    std::string PoolName() const;

    // An active copy at the position with no rotation; null (logged) when the template is missing.
    GameObject* Spawn(Vec3 position, Transform* parent = nullptr);
    // Back into the pool: now, or after `delay` seconds of game time. False for an object the pool
    // did not spawn (or already holds).
    bool Despawn(GameObject* go, float delay = 0);
    void DespawnAll();
    int SpawnedCount() const;
    int DespawnedCount() const;
    bool IsSpawned(const GameObject* go) const;

    // Every live pool whose template has this name (the first found), or that spawned this object.
    static GameObjectPool* FindPool(const std::string& name);
    static GameObjectPool* PoolOf(const GameObject* spawned);

    void Start() override;
    void OnDestroy() override;

private:
    GameObject* MakeCopy();
    void Prune();

    std::vector<Ref<GameObject>> _spawned;
    std::vector<Ref<GameObject>> _despawned;
};

} // namespace engine
