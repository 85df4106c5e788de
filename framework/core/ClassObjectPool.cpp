/*
 * Decides under the pool's lock whether a returned object is kept, going by its run-time type's
 * cache and capacity, and empties the pool on request.
 */
#include "framework/core/ClassObjectPool.h"

#include "framework/core/LogKit.h"

bool ClassObjectPool::RecycleNone() {
    LogKit::E("回收的对象为空");
    return false;
}

bool ClassObjectPool::RecycleAs(std::type_index type, std::shared_ptr<void> obj) {
    std::lock_guard lock(_lock);
    auto cache = _classObjectPoolDic.find(type);
    if (cache == _classObjectPoolDic.end()) return false;
    auto cap = _type2Capacity.find(type);
    const int capacity = cap == _type2Capacity.end() ? _defaultCapacity : cap->second;
    if (static_cast<int>(cache->second.size()) >= capacity || cache->second.contains(obj.get())) return false;
    if (_onRecycle) _onRecycle(obj.get());
    const void* key = obj.get();
    cache->second.emplace(key, std::move(obj));
    return true;
}

// The callbacks stay set, but every type falls back to the default capacity.
void ClassObjectPool::Destroy() {
    std::lock_guard lock(_lock);
    _classObjectPoolDic.clear();
    _type2Capacity.clear();
}
