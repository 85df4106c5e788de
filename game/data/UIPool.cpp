/*
 * Gathers the GameObjectPool components of its own object into a map by name at Start and serves
 * spawns from it. Spawn looks the pool up and parents the copy to this object; the burst and
 * flight helpers spawn through it and later return the copy to the pool of the same name, after a
 * delay or on arrival.
 */
#include "game/data/UIPool.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "game/data/CurveUtil.h"
#include "game/data/GameConst.h"

VT_REGISTER_COMPONENT(UIPool)

void UIPool::Start() {
    // A later pool with the same name replaces the earlier.
    for (auto* pool : gameObject()->GetComponents<engine::GameObjectPool>())
        _poolDict[pool->PoolName()] = pool;
}

void UIPool::OnDestroy() {
    // Each reference is resolved again, so a pool that is already gone is skipped.
    for (auto& [name, pool] : _poolDict)
        if (auto* p = pool.Get()) p->DespawnAll();
}

engine::GameObjectPool* UIPool::GetPool(const std::string& name) const {
    auto it = _poolDict.find(name);
    return it == _poolDict.end() ? nullptr : it->second.Get();
}

engine::GameObjectPool* UIPool::GetPool(const engine::GameObject* templateObject) const {
    return templateObject ? GetPool(templateObject->name) : nullptr;
}

engine::GameObject* UIPool::Spawn(const std::string& name, engine::Vec3 position) {
    auto* pool = GetPool(name);
    if (!pool) throw std::logic_error("找不到" + name + "名称地对象池");
    return pool->Spawn(position, transform());
}

engine::GameObject* UIPool::Spawn(const engine::GameObject* templateObject, engine::Vec3 position) {
    return Spawn(templateObject ? templateObject->name : std::string(), position);
}

engine::GameObject* UIPool::ShowExplosion02(engine::Vec3 position, float despawnDelay) {
    auto* go = Spawn(GameConst::Pool_FX_Explosion02, position);
    // Spawn throws when the pool is missing, so a non-null copy means this second lookup finds it.
    if (go) GetPool(GameConst::Pool_FX_Explosion02)->Despawn(go, despawnDelay);
    return go;
}

engine::GameObject* UIPool::ShowExplosion03(engine::Vec3 position, float despawnDelay) {
    auto* go = Spawn(GameConst::Pool_FX_Explosion03, position);
    if (go) GetPool(GameConst::Pool_FX_Explosion03)->Despawn(go, despawnDelay);
    return go;
}

engine::Sequence UIPool::FlyItem(const std::string& poolName, engine::Vec3 start, engine::Vec3 end, int count,
                                 float duration, float span) {
    auto seq = engine::DOTween::Sequence();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = Spawn(poolName, start);
        if (!copy) continue;
        auto path = CurveUtil::GetBezierPointsRandom(start, end, 0, 10);
        // The completion handler runs later, when the copy or this component may be destroyed, so
        // it captures references and resolves them on arrival instead of keeping raw pointers.
        engine::Ref<engine::GameObject> ref(copy);
        engine::Ref<UIPool> self(this);
        std::string name = poolName;
        seq.Insert(i * span, engine::DOPath(copy->transform(), path, duration).OnComplete([self, ref, name] {
            if (auto* pool = self.Get() ? self->GetPool(name) : nullptr) pool->Despawn(ref.Get());
        }));
    }
    seq.Play();
    return seq;
}
