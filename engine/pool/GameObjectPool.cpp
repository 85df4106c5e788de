/*
 * Reuses game objects by switching them off and on instead of creating and destroying them. Start
 * fills a pool with inactive copies; Spawn takes one from the idle list, or makes one when it is
 * empty, and Despawn puts it back. A delayed despawn waits in a list shared by all pools, which
 * one per-frame engine system works through. A second shared list of live pools lets callers find
 * a pool by name or by an object it handed out.
 */
#include "engine/pool/GameObjectPool.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// The prefab is not read here; if it is set, MakeCopy prefers it to the template address.
VT_REGISTER_COMPONENT(GameObjectPool, [](FieldReader& r, GameObjectPool& p) {
    r.Read("template", p.templateAddress);
    r.Read("preload", p.preload);
})

namespace {
// Holds raw pointers, so a pool must leave the list before its memory goes; OnDestroy and the
// destructor both remove it. The order is that of registration, which decides ties in FindPool.
std::vector<GameObjectPool*>& LivePools() {
    static std::vector<GameObjectPool*> pools;
    return pools;
}

// A delayed despawn: checked every frame by the pool's tick.
struct PendingDespawn {
    // Held as Refs because the pool or the object may be gone before the time comes.
    Ref<GameObjectPool> pool;
    Ref<GameObject> go;
    // A point on the Time::time clock, not a remaining delay: a delay of 2 asked for at time 10
    // gives 12.
    double at;
};
std::vector<PendingDespawn>& Pending() {
    static std::vector<PendingDespawn> pending;
    return pending;
}
// Zero means no tick has been added yet.
int& TickId() {
    static int id = 0;
    return id;
}
uint64_t& TickGeneration() {
    static uint64_t g = 0;
    return g;
}

// Adds the tick once per engine generation. After the engine is set up again the old entries
// belong to the previous run, so they are dropped before a new tick is added.
void EnsureTick() {
    auto& engine = Engine::Instance();
    if (TickId() && TickGeneration() == engine.Generation()) return;
    Pending().clear();
    TickGeneration() = engine.Generation();
    TickId() = engine.AddSystem(FramePhase::Update, [] {
        auto& pending = Pending();
        // Due entries are taken out of the list before any is despawned, so a new delayed despawn
        // set off by one cannot disturb the loop's iterators.
        std::vector<PendingDespawn> due;
        for (auto it = pending.begin(); it != pending.end();) {
            if (Time::time >= it->at) {
                due.push_back(*it);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due)
            if (auto* p = d.pool.Get()) p->Despawn(d.go.Get());
    });
}
} // namespace

// Copies the settings but not the object lists, so a cloned pool starts empty and does not claim
// the original's objects.
GameObjectPool::GameObjectPool(const GameObjectPool& o)
    : Behaviour(o), templateAddress(o.templateAddress), prefab(o.prefab), preload(o.preload) {}

GameObjectPool::~GameObjectPool() {
    auto& pools = LivePools();
    pools.erase(std::remove(pools.begin(), pools.end(), this), pools.end());
}

std::string GameObjectPool::PoolName() const {
    if (auto* p = prefab.Get()) return p->name;
    // With "items/Coin.prefab" this gives "Coin". Without a slash, npos + 1 wraps to 0 and keeps
    // the whole text; without a dot nothing is cut from the end.
    std::string name = templateAddress.substr(templateAddress.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

void GameObjectPool::Start() {
    auto& pools = LivePools();
    // Spawn may have registered the pool before Start ran, so the check prevents a second entry.
    if (std::find(pools.begin(), pools.end(), this) == pools.end()) pools.push_back(this);
    for (int i = static_cast<int>(_despawned.size()); i < preload; ++i) {
        GameObject* copy = MakeCopy();
        // Stops at the first failure, so a missing template is logged once and not for every
        // preload step.
        if (!copy) break;
        copy->SetActive(false);
        _despawned.emplace_back(copy);
    }
}

void GameObjectPool::OnDestroy() {
    auto& pools = LivePools();
    pools.erase(std::remove(pools.begin(), pools.end(), this), pools.end());
}

GameObject* GameObjectPool::MakeCopy() {
    GameObject* copy = nullptr;
    if (auto* p = prefab.Get())
        copy = GameObject::Instantiate(p, transform());
    else if (!templateAddress.empty())
        copy = TemplateLoader::Instantiate(templateAddress, transform());
    if (!copy) {
        Debug::LogError("GameObjectPool: no template for pool '" + PoolName() + "'");
        return nullptr;
    }
    copy->name = PoolName();
    return copy;
}

// Drops objects destroyed by someone else, including those only marked for destruction, so Spawn
// does not hand them out.
void GameObjectPool::Prune() {
    auto dead = [](const Ref<GameObject>& r) { return !r || r->IsDestroyPending(); };
    _spawned.erase(std::remove_if(_spawned.begin(), _spawned.end(), dead), _spawned.end());
    _despawned.erase(std::remove_if(_despawned.begin(), _despawned.end(), dead), _despawned.end());
}

GameObject* GameObjectPool::Spawn(Vec3 position, Transform* parent) {
    auto& pools = LivePools();
    if (std::find(pools.begin(), pools.end(), this) == pools.end()) pools.push_back(this);
    Prune();
    GameObject* go = nullptr;
    if (!_despawned.empty()) {
        // The object returned last is reused first. Prune has just run, so the entry still refers
        // to a live object.
        go = _despawned.back().Get();
        _despawned.pop_back();
    } else {
        go = MakeCopy();
    }
    if (!go) return nullptr;
    // Parent, position and rotation are set while the object is still inactive, so it is in place
    // when it becomes active.
    go->transform()->SetParent(parent ? parent : transform());
    go->transform()->SetPosition(position);
    go->transform()->SetRotationZ(0);
    go->SetActive(true);
    _spawned.emplace_back(go);
    return go;
}

// Returns false for null or for an object this pool does not have out, so a second immediate
// despawn does nothing. With a delay the object stays active and counts as spawned until the tick
// reaches it; zero or less acts at once.
bool GameObjectPool::Despawn(GameObject* go, float delay) {
    if (!go || !IsSpawned(go)) return false;
    if (delay > 0) {
        EnsureTick();
        Pending().push_back({Ref<GameObjectPool>(this), Ref<GameObject>(go), Time::time + delay});
        return true;
    }
    _spawned.erase(std::remove(_spawned.begin(), _spawned.end(), Ref<GameObject>(go)), _spawned.end());
    go->SetActive(false);
    go->transform()->SetParent(transform());
    _despawned.emplace_back(go);
    return true;
}

void GameObjectPool::DespawnAll() {
    Prune();
    // Works on a copy because Despawn erases from _spawned during the loop.
    auto spawned = _spawned;
    for (auto& r : spawned)
        Despawn(r.Get());
}

// Skips dead references itself, since a const method cannot call Prune.
int GameObjectPool::SpawnedCount() const {
    return static_cast<int>(std::count_if(_spawned.begin(), _spawned.end(), [](auto& r) { return bool(r); }));
}

int GameObjectPool::DespawnedCount() const {
    return static_cast<int>(
        std::count_if(_despawned.begin(), _despawned.end(), [](auto& r) { return bool(r); }));
}

bool GameObjectPool::IsSpawned(const GameObject* go) const {
    // Null is ruled out first; otherwise it would match the Ref of a destroyed object.
    return go && std::any_of(_spawned.begin(), _spawned.end(), [go](auto& r) { return r.Get() == go; });
}

// Finds only pools that have started or spawned something. When two share a name, the one
// registered first wins.
GameObjectPool* GameObjectPool::FindPool(const std::string& name) {
    for (auto* p : LivePools())
        if (p->PoolName() == name) return p;
    return nullptr;
}

// Asks each live pool in turn; an idle object belongs to none here and gives null.
GameObjectPool* GameObjectPool::PoolOf(const GameObject* spawned) {
    for (auto* p : LivePools())
        if (p->IsSpawned(spawned)) return p;
    return nullptr;
}

} // namespace engine
