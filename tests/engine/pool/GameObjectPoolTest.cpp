/*
 * Exercises a pool that hands out copies of a template, takes them back for reuse and keeps
 * separate counts of the two groups. Each test starts from a fresh pool wired to an inactive
 * template, then calls spawn and despawn directly. Engine frames are run only where a delay has to
 * elapse.
 */
#include "engine/pool/GameObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A pool over a template object in the scene, as the level screen makes its pools.
class GameObjectPoolTest : public vt_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        templateObject = GameObject::Create("spark");
        // With the template inactive, a copy found active after Spawn shows that Spawn switched it
        // on.
        templateObject->SetActive(false);
        pool = GameObject::Create("Pools")->AddComponent<GameObjectPool>();
        pool->prefab = templateObject;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Instance().RunFrame();
    }
    GameObject* templateObject = nullptr;
    GameObjectPool* pool = nullptr;
};

TEST_F(GameObjectPoolTest, ADespawnedCopyIsTheNextSpawnAndForeignObjectsAreRefused) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* a = pool->Spawn({1, 2, 0}, parent->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "spark");
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_EQ(a->transform()->position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(GameObjectPool::PoolOf(a), pool);
    EXPECT_EQ(GameObjectPool::FindPool("spark"), pool);

    EXPECT_TRUE(pool->Despawn(a));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), pool->transform()) << "kept under the pool";
    EXPECT_FALSE(pool->Despawn(a)) << "already held";
    EXPECT_FALSE(pool->Despawn(templateObject)) << "not one of the pool's copies";
    EXPECT_EQ(pool->Spawn({0, 0, 0}), a) << "reused, not made again";
    EXPECT_EQ(pool->SpawnedCount(), 1);
    EXPECT_EQ(pool->DespawnedCount(), 0);

    // The pool's one copy is out again, so this spawn has to make a second; DespawnAll then leaves
    // two held.
    GameObject* b = pool->Spawn({0, 0, 0});
    EXPECT_NE(b, a);
    pool->DespawnAll();
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_EQ(pool->DespawnedCount(), 2);
}

TEST_F(GameObjectPoolTest, ADelayedDespawnWaitsForItsGameTime) {
    GameObject* a = pool->Spawn({0, 0, 0});
    // True here means the despawn was accepted, not done: the copy still counts as spawned until
    // the delay runs out.
    ASSERT_TRUE(pool->Despawn(a, 0.5f));
    Frames(10); // 1/6 s
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(pool->IsSpawned(a));
    // Forty frames in all, about 0.67 s at 1/60 s each.
    Frames(30); // past 0.5 s
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(pool->IsSpawned(a));
}

TEST_F(GameObjectPoolTest, WithoutATemplateNothingIsMadeAndTheFailureIsLogged) {
    auto* empty = GameObject::Create("Empty")->AddComponent<GameObjectPool>();
    // No prefab is set, so only this address names a template; the logged pool name is its file
    // name without folder or extension.
    empty->templateAddress = "Assets/VantorelleGame/Bundles/Prefab/Effects/missing.prefab";
    LogCapture log;
    EXPECT_EQ(empty->Spawn({0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameObjectPool: no template for pool 'missing'"));
    EXPECT_EQ(empty->SpawnedCount(), 0);
}

} // namespace
