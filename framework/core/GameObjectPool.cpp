/*
 * Lends out copies of a template object and parks returned ones under an inactive root that
 * outlives scene changes. Spawn moves a copy from the parked table to the active one,
 * instantiating when none is parked; Recycle moves it back. Capacity bounds only the parked
 * copies, not those in use. Both tables hold references by instance ID, so an entry may outlive
 * its object and is checked when resolved.
 */
#include "framework/core/GameObjectPool.h"

#include "framework/core/LogKit.h"

using engine::GameObject;
using engine::Ref;

std::unique_ptr<GameObjectPool> GameObjectPool::CreatePool(const std::string& poolName, GameObject* prefab,
                                                           int capacity, bool isPreLoad) {
    if (poolName.empty() || !prefab) {
        LogKit::E("poolName is null");
        return nullptr;
    }
    std::unique_ptr<GameObjectPool> pool(new GameObjectPool(poolName, prefab, capacity));
    if (isPreLoad) pool->PreLoad(true);
    return pool;
}

GameObjectPool::GameObjectPool(std::string poolName, GameObject* prefab, int capacity)
    : _capacity(capacity), _poolName(std::move(poolName)), _prefab(prefab) {
    GameObject* root = GameObject::Create(_poolName + " [Pool]");
    GameObject::DontDestroyOnLoad(root);
    root->SetActive(false);
    _root = root;
    // A negative capacity would become a huge size_t, so it reserves nothing.
    _cacheDic.reserve(static_cast<size_t>(capacity > 0 ? capacity : 0));
}

GameObjectPool::~GameObjectPool() {
    Destroy();
}

GameObject* GameObjectPool::MakeCopy() {
    GameObject* prefab = _prefab.Get();
    if (!prefab) {
        LogKit::E("GameObjectPool: the template of " + _poolName + " is gone");
        return nullptr;
    }
    GameObject* root = _root.Get();
    return GameObject::Instantiate(prefab, root ? root->transform() : nullptr);
}

// An ID match is not enough: the stored reference must still resolve to this very object.
bool GameObjectPool::IsParked(GameObject* copy) const {
    auto it = _cacheDic.find(copy->GetInstanceID());
    return it != _cacheDic.end() && it->second.Get() == copy;
}

void GameObjectPool::PreLoad(bool worldPositionStays) {
    GameObject* root = _root.Get();
    for (int i = 0; i < _capacity; ++i) {
        GameObject* copy = MakeCopy();
        if (!copy) return;
        if (root) copy->transform()->SetParent(root->transform(), worldPositionStays);
        _cacheDic.insert_or_assign(copy->GetInstanceID(), Ref<GameObject>(copy));
    }
}

GameObject* GameObjectPool::Spawn(engine::Transform* parent, bool worldPositionStays) {
    GameObject* copy = nullptr;
    while (!copy && !_cacheDic.empty()) {
        auto first = _cacheDic.begin();
        copy = first->second.Get();
        _cacheDic.erase(first);
        // A parked copy destroyed meanwhile is dropped; the next one (or a new copy) serves.
        if (copy && copy->IsDestroyPending()) copy = nullptr;
    }
    if (!copy) copy = MakeCopy();
    if (!copy) return nullptr;
    _activeObj.insert_or_assign(copy->GetInstanceID(), Ref<GameObject>(copy));
    copy->transform()->SetParent(parent, worldPositionStays);
    if (!copy->activeSelf()) copy->SetActive(true);
    // Comes after SetParent, which may rewrite the local scale when the world position is kept.
    copy->transform()->SetLocalScale({1, 1, 1});
    if (_onSpawn) _onSpawn(copy);
    return copy;
}

bool GameObjectPool::Recycle(GameObject* copy) {
    if (!copy || copy->IsDestroyPending()) return false;
    _activeObj.erase(copy->GetInstanceID());
    // With capacity 2 and two copies parked, a third is destroyed without the recycle callback. A
    // copy that is itself already parked survives, though the result is still false.
    if (static_cast<int>(_cacheDic.size()) >= _capacity) {
        if (!IsParked(copy)) GameObject::Destroy(copy);
        return false;
    }
    if (_onRecycle) _onRecycle(copy);
    _cacheDic.insert_or_assign(copy->GetInstanceID(), Ref<GameObject>(copy));
    if (GameObject* root = _root.Get()) copy->transform()->SetParent(root->transform(), true);
    return true;
}

void GameObjectPool::RecycleAll() {
    // Recycle erases from _activeObj, so the loop that calls it walks a separate list.
    _tmpList.clear();
    for (const auto& [id, copy] : _activeObj)
        _tmpList.push_back(copy);
    for (const auto& copy : _tmpList)
        Recycle(copy.Get());
    // Drops entries whose object is already gone, which Recycle turns away before erasing them.
    _activeObj.clear();
    _tmpList.clear();
}

// Parked copies go with the root they hang under; copies in use are only forgotten and stay alive.
// A repeated call, such as the destructor's, finds no root and does nothing more.
void GameObjectPool::Destroy() {
    if (GameObject* root = _root.Get()) GameObject::Destroy(root);
    _root.Reset();
    _cacheDic.clear();
    _activeObj.clear();
    _tmpList.clear();
    _onSpawn = nullptr;
    _onRecycle = nullptr;
}
