/*
 * Owns the named object pools and forwards each request to the pool found under its name. Requests
 * that need an existing pool go through Find, which logs an unknown name, while GetGameObjectPool
 * looks up silently. Callers receive plain pointers that stay valid until the pool is destroyed by
 * name or the whole kit is.
 */
#include "framework/core/PoolKit.h"

#include "framework/core/LogKit.h"

PoolKit::~PoolKit() {
    Destroy();
}

GameObjectPool* PoolKit::CreateGameObjectPool(const std::string& poolName, engine::GameObject* prefab,
                                              int capacity, bool isPreLoad) {
    // The name is checked before anything is built, so a duplicate request leaves the existing
    // pool and its copies as they were.
    if (_name2GameObjectPool.contains(poolName)) {
        LogKit::E("已存在对象池: " + poolName);
        return nullptr;
    }
    auto pool = GameObjectPool::CreatePool(poolName, prefab, capacity, isPreLoad);
    if (!pool) return nullptr;
    // The pointer is taken before ownership moves into the map, since the local unique_ptr is
    // empty afterwards.
    GameObjectPool* raw = pool.get();
    _name2GameObjectPool.emplace(poolName, std::move(pool));
    return raw;
}

void PoolKit::DestroyGameObjectPool(const std::string& poolName) {
    auto it = _name2GameObjectPool.find(poolName);
    // An unknown name is not an error here, so destroying the same pool twice is harmless.
    if (it == _name2GameObjectPool.end()) return;
    it->second->Destroy();
    _name2GameObjectPool.erase(it);
}

GameObjectPool* PoolKit::GetGameObjectPool(const std::string& poolName) const {
    auto it = _name2GameObjectPool.find(poolName);
    return it == _name2GameObjectPool.end() ? nullptr : it->second.get();
}

GameObjectPool* PoolKit::Find(const std::string& poolName) const {
    GameObjectPool* pool = GetGameObjectPool(poolName);
    if (!pool) LogKit::E("不存在对象池: " + poolName);
    return pool;
}

engine::GameObject* PoolKit::SpawnGameObject(const std::string& poolName, engine::Transform* parent,
                                             bool worldPositionStays) {
    GameObjectPool* pool = Find(poolName);
    return pool ? pool->Spawn(parent, worldPositionStays) : nullptr;
}

bool PoolKit::RecycleGameObject(const std::string& poolName, engine::GameObject* copy) {
    if (GameObjectPool* pool = Find(poolName)) return pool->Recycle(copy);
    // With no pool to take the copy back, it is destroyed rather than left in the scene; false
    // tells the caller it was not parked.
    if (copy) engine::GameObject::Destroy(copy);
    return false;
}

void PoolKit::RecycleAllGameObject(const std::string& poolName) {
    if (GameObjectPool* pool = Find(poolName)) pool->RecycleAll();
}

void PoolKit::OnSpawnGameObject(const std::string& poolName, GameObjectPool::Callback callback) {
    if (GameObjectPool* pool = Find(poolName)) pool->OnSpawn(std::move(callback));
}

void PoolKit::OnRecycleGameObject(const std::string& poolName, GameObjectPool::Callback callback) {
    if (GameObjectPool* pool = Find(poolName)) pool->OnRecycle(std::move(callback));
}

void PoolKit::Destroy() {
    _classObjectPool.Destroy();
    for (auto& [name, pool] : _name2GameObjectPool)
        pool->Destroy();
    // Clearing the map frees the pool objects, so a second call, such as the destructor's after an
    // explicit Destroy, finds no named pools left.
    _name2GameObjectPool.clear();
}
