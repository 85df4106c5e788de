// Recycles plain objects by type: Spawn<T> hands out a cached T or makes a new one; Recycle keeps an
// object for the next Spawn of its run-time type while that type's cache has room. Objects are held
// by shared pointers and told apart by their address (their identity while they live). Safe to use
// from any thread; set capacities and callbacks before the pool is shared.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

class ClassObjectPool {
public:
    // Called with the object on every spawn and every accepted recycle, inside the pool's lock.
    using Callback = std::function<void(void* obj)>;

    static constexpr int DefaultCapacity = 50;

    explicit ClassObjectPool(int defaultCapacity = DefaultCapacity) : _defaultCapacity(defaultCapacity) {}

    template <class T> std::shared_ptr<T> Spawn() {
        std::lock_guard lock(_lock);
        Cache& cache = _classObjectPoolDic[std::type_index(typeid(T))];
        std::shared_ptr<T> obj;
        if (!cache.empty()) {
            auto first = cache.begin();
            obj = std::static_pointer_cast<T>(first->second);
            cache.erase(first);
        }
        if (!obj) obj = std::make_shared<T>();
        if (_onSpawn) _onSpawn(obj.get());
        return obj;
    }

    // False (and nothing kept) for none (logged), a type never spawned here, a full cache, or an
    // object the cache already holds.
    template <class T> bool Recycle(const std::shared_ptr<T>& obj) {
        if (!obj) return RecycleNone();
        return RecycleAs(std::type_index(typeid(*obj)),
                         std::shared_ptr<void>(obj, DynamicAddress(obj.get())));
    }

    template <class T> void SetCapacity(int count) { _type2Capacity[std::type_index(typeid(T))] = count; }
    void OnSpawn(Callback callback) { _onSpawn = std::move(callback); }
    void OnRecycle(Callback callback) { _onRecycle = std::move(callback); }

    template <class T> void DestroyClassObjectPool() {
        std::lock_guard lock(_lock);
        _classObjectPoolDic.erase(std::type_index(typeid(T)));
    }
    void Destroy();

    // Objects cached for T (tests, diagnostics).
    template <class T> int CachedCount() const {
        std::lock_guard lock(_lock);
        auto it = _classObjectPoolDic.find(std::type_index(typeid(T)));
        return it == _classObjectPoolDic.end() ? 0 : static_cast<int>(it->second.size());
    }

private:
    // By the object's address: the address of its most derived object, so a base pointer and the
    // object itself count as one.
    using Cache = std::unordered_map<const void*, std::shared_ptr<void>>;

    template <class T> static void* DynamicAddress(T* p) {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<void*>(p);
        else
            return static_cast<void*>(p);
    }
    bool RecycleNone();
    bool RecycleAs(std::type_index type, std::shared_ptr<void> obj);

    std::unordered_map<std::type_index, int> _type2Capacity;
    std::unordered_map<std::type_index, Cache> _classObjectPoolDic;
    mutable std::recursive_mutex _lock; // a callback may spawn or recycle again
    int _defaultCapacity;
    Callback _onSpawn;
    Callback _onRecycle;
};
