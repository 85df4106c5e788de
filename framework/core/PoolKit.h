// The framework's pools, reached through App::Pool(): one plain-object pool keyed by type and any
// number of named pools of template copies. Bad input is logged and answered with none or false.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "framework/core/ClassObjectPool.h"
#include "framework/core/GameObjectPool.h"

class PoolKit {
public:
    PoolKit() = default;
    ~PoolKit();

    template <class T> std::shared_ptr<T> SpawnClassObject() { return _classObjectPool.Spawn<T>(); }
    template <class T> bool RecycleClassObject(const std::shared_ptr<T>& obj) {
        return _classObjectPool.Recycle(obj);
    }
    template <class T> void SetCapacityClass(int capacity) { _classObjectPool.SetCapacity<T>(capacity); }
    void OnSpawnClassObject(ClassObjectPool::Callback callback) {
        _classObjectPool.OnSpawn(std::move(callback));
    }
    void OnRecycleClassObject(ClassObjectPool::Callback callback) {
        _classObjectPool.OnRecycle(std::move(callback));
    }
    template <class T> void DestroyClassObjectPool() { _classObjectPool.DestroyClassObjectPool<T>(); }
    void DestroyAllClassObjectPool() { _classObjectPool.Destroy(); }
    ClassObjectPool& ClassObjects() { return _classObjectPool; }

    // None when the name is taken ("已存在对象池: " logged) or the pool cannot be made.
    GameObjectPool* CreateGameObjectPool(const std::string& poolName, engine::GameObject* prefab,
                                         int capacity = GameObjectPool::DefaultCapacity,
                                         bool isPreLoad = false);
    void DestroyGameObjectPool(const std::string& poolName);
    GameObjectPool* GetGameObjectPool(const std::string& poolName) const;
    // For an unknown name ("不存在对象池: " logged): Spawn gives none and Recycle destroys the copy.
    engine::GameObject* SpawnGameObject(const std::string& poolName, engine::Transform* parent = nullptr,
                                        bool worldPositionStays = true);
    bool RecycleGameObject(const std::string& poolName, engine::GameObject* copy);
    void RecycleAllGameObject(const std::string& poolName);
    void OnSpawnGameObject(const std::string& poolName, GameObjectPool::Callback callback);
    void OnRecycleGameObject(const std::string& poolName, GameObjectPool::Callback callback);

    void Destroy();

private:
    GameObjectPool* Find(const std::string& poolName) const;

    ClassObjectPool _classObjectPool{ClassObjectPool::DefaultCapacity};
    std::map<std::string, std::unique_ptr<GameObjectPool>> _name2GameObjectPool;
};
