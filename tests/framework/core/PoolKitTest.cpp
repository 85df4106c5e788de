/*
 * Checks two kinds of pool. ClassObjectPool caches shared_ptr objects by type, and PoolKit manages
 * named GameObjectPool instances whose idle copies are parked under a hidden root. The table tests
 * run a small function on a fresh pool, collect what the recycle calls return and compare this
 * together with the number of objects left in the pool, since the result alone does not tell
 * whether an object was added. Ordinary destruction of game objects completes with a frame, so
 * those tests run one before they look at what is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/core/PoolKit.h"
#include "framework/support/EngineFixture.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The field carries a visible state: one test shows that it survives recycling, another uses it to
// notice an object held by two threads.
struct Bullet {
    int damage = 0;
};
// The virtual destructor makes the type polymorphic, so an object's real type can be found through
// a pointer to its base.
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};

} // namespace

TEST(ClassObjectPoolTest, SpawnAndRecycleCases) {
    // Each case runs on a fresh pool whose type Bullet has a capacity of 2.
    struct Case {
        const char* name;
        std::function<std::vector<bool>(ClassObjectPool&)> run;
        std::vector<bool> expected;
        int cachedAfter;
    } cases[] = {
        {"three recycled into a capacity of two",
         [](ClassObjectPool& p) {
             // Nothing is given back between the three spawns, so they are three different
             // objects. The first two fill the capacity and the third is turned away with false.
             auto a = p.Spawn<Bullet>(), b = p.Spawn<Bullet>(), c = p.Spawn<Bullet>();
             return std::vector<bool>{p.Recycle(a), p.Recycle(b), p.Recycle(c)};
         },
         {true, true, false},
         2},
        {"the same object twice",
         [](ClassObjectPool& p) {
             auto a = p.Spawn<Bullet>();
             // Initialisers in braces are evaluated from left to right, so the first call caches
             // the object and the second finds it there already.
             return std::vector<bool>{p.Recycle(a), p.Recycle(a)};
         },
         {true, false},
         1},
        {"a type never spawned through the pool",
         [](ClassObjectPool& p) { return std::vector<bool>{p.Recycle(std::make_shared<Bullet>())}; },
         {false},
         0},
        {"none",
         [](ClassObjectPool& p) { return std::vector<bool>{p.Recycle(std::shared_ptr<Bullet>())}; },
         {false},
         0},
        {"a derived object through its base pointer goes to its own type",
         [](ClassObjectPool& p) {
             // Cached as a Circle although the pointer says Shape. Both calls return true, and the
             // count afterwards is 0 because the table counts cached Bullet objects.
             std::shared_ptr<Shape> viaBase = p.Spawn<Circle>();
             return std::vector<bool>{p.Recycle(viaBase), p.Recycle(p.Spawn<Shape>())};
         },
         {true, true},
         0},
        {"a cleared type is never spawned again",
         [](ClassObjectPool& p) {
             auto a = p.Spawn<Bullet>();
             // Clearing the type makes the pool forget it, so an object spawned earlier is refused
             // like one the pool has never handed out.
             p.DestroyClassObjectPool<Bullet>();
             return std::vector<bool>{p.Recycle(a)};
         },
         {false},
         0},
    };
    for (const auto& c : cases) {
        ClassObjectPool pool;
        // Setting a capacity does not make the type known to the pool: the object from make_shared
        // is refused although this line has run.
        pool.SetCapacity<Bullet>(2);
        EXPECT_EQ(c.run(pool), c.expected) << c.name;
        EXPECT_EQ(pool.CachedCount<Bullet>(), c.cachedAfter) << c.name;
    }
}

TEST(ClassObjectPoolTest, ARecycledObjectIsHandedOutAgainWithTheCallbacks) {
    LogCapture log;
    ClassObjectPool pool;
    std::vector<std::string> calls;
    pool.OnSpawn([&](void*) { calls.push_back("spawn"); });
    pool.OnRecycle([&](void*) { calls.push_back("recycle"); });
    auto a = pool.Spawn<Bullet>();
    a->damage = 7;
    // Keeps the bare address for comparison without holding a reference.
    Bullet* raw = a.get();
    ASSERT_TRUE(pool.Recycle(a));
    // Gives up the test's own reference, so from here on it is the pool that keeps the object
    // alive.
    a.reset();
    auto again = pool.Spawn<Bullet>();
    EXPECT_EQ(again.get(), raw) << "the cached object, kept alive by the pool";
    // The pool hands the object back as it was. A caller that needs a clean state has to reset the
    // fields itself.
    EXPECT_EQ(again->damage, 7);
    // The first object is still held by again, so the new one cannot end up at the same address.
    EXPECT_NE(pool.Spawn<Bullet>().get(), raw) << "an empty cache makes a new object";
    // The callbacks run for new and cached objects alike: three spawns and one recycle, in the
    // order of the calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"spawn", "recycle", "spawn", "spawn"}));
    EXPECT_FALSE(pool.Recycle(std::shared_ptr<Bullet>()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "回收的对象为空"));
    pool.Destroy();
    EXPECT_EQ(pool.CachedCount<Bullet>(), 0);
}

TEST(ClassObjectPoolTest, ThreadsSpawningAndRecyclingAtOnceNeverShareAnObject) {
    ClassObjectPool pool(8);
    std::atomic<int> shared{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                auto b = pool.Spawn<Bullet>();
                if (b->damage != 0) ++shared; // another thread holds it too
                b->damage = 1;
                // The pool does not reset fields, so the value returns to 0 before Recycle.
                // Otherwise the next Spawn would see the 1 and count it as sharing.
                b->damage = 0;
                pool.Recycle(b);
            }
        });
    // The cached count is read after the threads have ended, so it is the final one.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(shared.load(), 0);
    EXPECT_LE(pool.CachedCount<Bullet>(), 8);
}

namespace {

class PoolKitTest : public EngineFixture {
public:
    void SetUp() override {
        EngineFixture::SetUp();
        prefab = GameObject::Create("Coin");
        // The template is inactive on purpose, so that a test can show that its copies are
        // switched on when they are spawned.
        prefab->SetActive(false);
        parent = GameObject::Create("Board");
    }
    // Objects marked by Destroy are removed during a frame; until then they can still be asked
    // whether they are pending.
    void EndFrame() { engine::Engine::Instance().RunFrame(); }
    PoolKit kit;
    GameObject* prefab = nullptr;
    GameObject* parent = nullptr;
};

} // namespace

TEST_F(PoolKitTest, SpawnAndRecycleCases) {
    // The booleans are the recycle results in call order, and parked is the number of idle copies
    // in "coins" after the case has run.
    struct Case {
        const char* name;
        // Runs on a fresh kit with the pool "coins" of capacity 2 and returns the recycle results.
        std::function<std::vector<bool>(PoolKitTest&, GameObjectPool&)> run;
        std::vector<bool> expected;
        int parked;
    } cases[] = {
        {"three copies into a capacity of two: the third is destroyed",
         [](PoolKitTest& t, GameObjectPool&) {
             std::vector<GameObject*> c;
             for (int i = 0; i < 3; ++i)
                 c.push_back(t.kit.SpawnGameObject("coins", t.parent->transform()));
             std::vector<bool> r;
             for (auto* go : c)
                 r.push_back(t.kit.RecycleGameObject("coins", go));
             // Read in the same frame, while the surplus copy is marked for destruction but still
             // exists.
             EXPECT_TRUE(c[2]->IsDestroyPending());
             EXPECT_FALSE(c[1]->IsDestroyPending());
             return r;
         },
         {true, true, false},
         2},
        {"the same copy twice while there is room stays parked once",
         [](PoolKitTest& t, GameObjectPool&) {
             GameObject* c = t.kit.SpawnGameObject("coins");
             // Unlike ClassObjectPool, which answers false, this pool returns true for a copy that
             // is already parked. The count of 1 shows that it was not added a second time.
             return std::vector<bool>{t.kit.RecycleGameObject("coins", c),
                                      t.kit.RecycleGameObject("coins", c)};
         },
         {true, true},
         1},
        {"a parked copy recycled again into a full pool is not destroyed",
         [](PoolKitTest& t, GameObjectPool&) {
             GameObject* a = t.kit.SpawnGameObject("coins");
             GameObject* b = t.kit.SpawnGameObject("coins");
             // With two parked the pool is full, so the third call returns false. The copy it
             // names is one of those two, and destroying it as surplus would leave a dead entry in
             // the pool.
             std::vector<bool> r{t.kit.RecycleGameObject("coins", a), t.kit.RecycleGameObject("coins", b),
                                 t.kit.RecycleGameObject("coins", a)};
             EXPECT_FALSE(a->IsDestroyPending());
             return r;
         },
         {true, true, false},
         2},
        {"an unknown pool destroys the copy it was given",
         [](PoolKitTest& t, GameObjectPool&) {
             GameObject* c = t.kit.SpawnGameObject("coins");
             LogCapture log;
             // The wrong name costs the caller the copy: it is destroyed and not returned to
             // "coins", whose count stays 0.
             std::vector<bool> r{t.kit.RecycleGameObject("gems", c)};
             EXPECT_TRUE(c->IsDestroyPending());
             EXPECT_TRUE(log.Contains(LogLevel::Error, "不存在对象池: gems"));
             EXPECT_EQ(t.kit.SpawnGameObject("gems"), nullptr);
             return r;
         },
         {false},
         0},
        {"a parked copy destroyed meanwhile is replaced by a new copy",
         [](PoolKitTest& t, GameObjectPool& pool) {
             GameObject* c = t.kit.SpawnGameObject("coins");
             std::vector<bool> r{t.kit.RecycleGameObject("coins", c)};
             // Destroys the copy behind the pool's back. The next spawn has to pass over the dead
             // entry and make a new copy, which leaves one active and none parked.
             GameObject::Destroy(c);
             t.EndFrame();
             GameObject* next = t.kit.SpawnGameObject("coins");
             EXPECT_NE(next, nullptr);
             EXPECT_TRUE(next && next->activeInHierarchy());
             EXPECT_EQ(pool.ActiveCount(), 1);
             return r;
         },
         {true},
         0},
        {"a destroyed copy cannot be recycled",
         [](PoolKitTest& t, GameObjectPool&) {
             GameObject* c = t.kit.SpawnGameObject("coins");
             // No frame runs in between, so a copy that is merely pending already counts as
             // destroyed, and like null it is refused.
             GameObject::Destroy(c);
             return std::vector<bool>{t.kit.RecycleGameObject("coins", c),
                                      t.kit.RecycleGameObject("coins", nullptr)};
         },
         {false, false},
         0},
    };
    for (const auto& c : cases) {
        GameObjectPool* pool = kit.CreateGameObjectPool("coins", prefab, 2);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(c.run(*this, *pool), c.expected) << c.name;
        EXPECT_EQ(pool->ParkedCount(), c.parked) << c.name;
        // A name in use cannot be created again, so the pool has to go before the next case makes
        // its own "coins". The frame that follows finishes off the objects of this one.
        kit.DestroyGameObjectPool("coins");
        EndFrame();
    }
}

TEST_F(PoolKitTest, CopiesParkHiddenUnderTheRootAndComeBackShownUnderTheirParent) {
    // Preloading fills the pool to its capacity, so three copies are parked before the first
    // spawn.
    GameObjectPool* pool = kit.CreateGameObjectPool("coins", prefab, 3, /*isPreLoad=*/true);
    ASSERT_NE(pool, nullptr);
    GameObject* root = pool->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "coins [Pool]");
    // The inactive root is what hides the parked copies. Their own flags stay on, and moving one
    // under an active parent is enough to show it.
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(root->scene(), engine::SceneManager::DontDestroyScene());
    EXPECT_EQ(pool->ParkedCount(), 3);

    std::vector<GameObject*> seen;
    kit.OnSpawnGameObject("coins", [&](GameObject* go) { seen.push_back(go); });
    kit.OnRecycleGameObject("coins", [&](GameObject* go) { seen.push_back(go); });
    GameObject* c = kit.SpawnGameObject("coins", parent->transform());
    ASSERT_NE(c, nullptr);
    // Changed on purpose: a copy handed out later has to have the scale of 1 again, whatever the
    // previous user did with it.
    c->transform()->SetLocalScale({3, 3, 3});
    EXPECT_EQ(c->transform()->parent(), parent->transform());
    EXPECT_TRUE(c->activeInHierarchy()) << "an inactive template's copy is activated";
    EXPECT_EQ(pool->ParkedCount(), 2);

    EXPECT_TRUE(kit.RecycleGameObject("coins", c));
    EXPECT_EQ(c->transform()->parent(), root->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf()) << "hidden by the root, not by its own flag";
    // One entry comes from the spawn callback and one from the recycle callback, both for the same
    // copy.
    EXPECT_EQ(seen, (std::vector<GameObject*>{c, c}));

    GameObject* again = kit.SpawnGameObject("coins", parent->transform());
    EXPECT_EQ(again->transform()->localScale().x, 1.f);

    LogCapture log;
    // Asking for an existing name returns null, not the existing pool, which is reached through
    // GetGameObjectPool.
    EXPECT_EQ(kit.CreateGameObjectPool("coins", prefab), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "已存在对象池: coins"));
    EXPECT_EQ(kit.GetGameObjectPool("coins"), pool) << "the first pool is unchanged";
    EXPECT_EQ(kit.CreateGameObjectPool("", prefab), nullptr);
    EXPECT_EQ(kit.CreateGameObjectPool("gems", nullptr), nullptr);
    // The empty name and the null template are reported with the same text, hence two lines.
    EXPECT_EQ(log.Count("poolName is null"), 2);
}

TEST_F(PoolKitTest, RecycleAllParksUpToTheCapacityAndDestroyKeepsHandedOutCopies) {
    GameObjectPool* pool = kit.CreateGameObjectPool("coins", prefab, 2);
    // A Ref turns false when its object is destroyed, so the list can be checked after the frame,
    // when a plain pointer might dangle.
    std::vector<engine::Ref<GameObject>> out;
    for (int i = 0; i < 3; ++i)
        out.emplace_back(kit.SpawnGameObject("coins", parent->transform()));
    kit.RecycleAllGameObject("coins");
    EndFrame();
    EXPECT_EQ(pool->ParkedCount(), 2);
    EXPECT_EQ(pool->ActiveCount(), 0);
    // Three copies were out and two fit, so exactly one was destroyed.
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](auto& r) { return !r; }), 1);

    // Takes one of the two parked copies, so the pool is destroyed with one copy handed out and
    // one still under the root.
    GameObject* kept = kit.SpawnGameObject("coins", parent->transform());
    engine::Ref<GameObject> root = pool->Root();
    kit.Destroy();
    EndFrame();
    EXPECT_FALSE(root) << "the root goes with its parked copies";
    EXPECT_EQ(kept->transform()->parent(), parent->transform()) << "a handed-out copy stays where it is";
    EXPECT_EQ(kit.GetGameObjectPool("coins"), nullptr);
}
