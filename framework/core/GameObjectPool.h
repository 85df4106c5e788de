// A named pool of copies of one template object: Spawn hands out a parked copy (or a new one) under
// the caller's parent; Recycle parks a copy under the pool's own inactive root, which hides it,
// while fewer than the capacity are parked, and destroys it otherwise. Copies are told apart by their
// instance id; a parked copy destroyed meanwhile is dropped and replaced. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

class GameObjectPool {
public:
    using Callback = std::function<void(engine::GameObject* copy)>;

    static constexpr int DefaultCapacity = 10;

    // None ("poolName is null" logged) without a name or a template. The root object is
    // "<poolName> [Pool]", inactive and kept across scene loads.
    static std::unique_ptr<GameObjectPool> CreatePool(const std::string& poolName, engine::GameObject* prefab,
                                                      int capacity = DefaultCapacity, bool isPreLoad = false);
    ~GameObjectPool();

    // Parks as many new copies as the capacity.
    void PreLoad(bool worldPositionStays = true);
    engine::GameObject* Spawn(engine::Transform* parent = nullptr, bool worldPositionStays = true);
    // False for a missing copy, and when the pool is full (the copy is then destroyed, unless it is
    // one of the parked copies).
    bool Recycle(engine::GameObject* copy);
    void RecycleAll();
    void OnSpawn(Callback callback) { _onSpawn = std::move(callback); }
    void OnRecycle(Callback callback) { _onRecycle = std::move(callback); }
    // Destroys the root with every parked copy; copies still handed out stay where they are.
    void Destroy();

    const std::string& PoolName() const { return _poolName; }
    engine::GameObject* Root() const { return _root.Get(); }
    int ParkedCount() const { return static_cast<int>(_cacheDic.size()); }
    int ActiveCount() const { return static_cast<int>(_activeObj.size()); }

private:
    GameObjectPool(std::string poolName, engine::GameObject* prefab, int capacity);
    engine::GameObject* MakeCopy();
    bool IsParked(engine::GameObject* copy) const;

    int _capacity;
    std::string _poolName;
    engine::Ref<engine::GameObject> _prefab;
    engine::Ref<engine::GameObject> _root;
    std::unordered_map<uint32_t, engine::Ref<engine::GameObject>> _cacheDic;
    std::unordered_map<uint32_t, engine::Ref<engine::GameObject>> _activeObj;
    std::vector<engine::Ref<engine::GameObject>> _tmpList;
    Callback _onSpawn;
    Callback _onRecycle;
};
