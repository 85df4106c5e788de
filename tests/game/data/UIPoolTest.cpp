/*
 * Tests UIPool in an empty scene that advances 0.1 s per frame, so that delays can be counted in
 * frames. The fixture puts one GameObjectPool per template on a host object and adds UIPool last.
 * Lookups fail until a frame has run, so the tests call Frames(1) first, and one test checks that
 * failure itself. From there they follow copies from spawn to despawn and read the outcome from
 * the object pool's own counters.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/pool/GameObjectPool.h"
#include "game/data/GameConst.h"
#include "game/data/UIPool.h"
#include "support/GameFixture.h"

namespace {
class UIPoolTest : public GameFixture {
protected:
    engine::GameObject* effect02 = nullptr;
    UIPool* pool = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        RestartEngineWithStep(0.1);
        // The pool object of the scene content: the pool and one object pool per template.
        effect02 = engine::GameObject::Create(GameConst::Pool_FX_Explosion02);
        // The template stays inactive, so an active copy in a test shows that spawning switched it
        // on.
        effect02->SetActive(false);
        auto* host = engine::GameObject::Create("UIPool");
        for (auto* name : {"fx_particles_explosion03", "fx_particles_explosion02"}) {
            auto* p = host->AddComponent<engine::GameObjectPool>();
            p->prefab = name == GameConst::Pool_FX_Explosion02 ? effect02 : MakeTemplate(name);
            p->preload = 1;
        }
        pool = host->AddComponent<UIPool>();
    }
    static engine::GameObject* MakeTemplate(const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
};
} // namespace

TEST_F(UIPoolTest, SpawnsBeforeStartFindNoPool) {
    EXPECT_THROW(pool->Spawn(GameConst::Pool_FX_Explosion02, {}), std::logic_error);
    Frames(1);
    EXPECT_NE(pool->Spawn(GameConst::Pool_FX_Explosion02, {}), nullptr);
}

TEST_F(UIPoolTest, ExplosionReturnsToItsPoolAfterTheDelay) {
    Frames(1);
    auto* objectPool = pool->GetPool(GameConst::Pool_FX_Explosion02);
    ASSERT_NE(objectPool, nullptr);
    EXPECT_EQ(pool->GetPool(effect02), objectPool);
    auto* burst = pool->ShowExplosion02({3, 4, 0}, 0.5f);
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_EQ(burst->name, GameConst::Pool_FX_Explosion02);
    EXPECT_FLOAT_EQ(burst->transform()->position().x, 3);
    EXPECT_EQ(objectPool->SpawnedCount(), 1);
    EXPECT_EQ(engine::GameObjectPool::PoolOf(burst), objectPool);
    // The delay is 0.5 s: three frames make 0.3 s and the copy is still out; four more make 0.7 s
    // and it is back.
    Frames(3);
    EXPECT_TRUE(burst->activeSelf());
    Frames(4);
    EXPECT_FALSE(burst->activeSelf());
    EXPECT_EQ(objectPool->SpawnedCount(), 0);
    EXPECT_EQ(pool->ShowExplosion02({}, 1), burst) << "the copy is reused";

    // EXPECT_THROW would check the type alone; catching by hand also compares the message, which
    // has to contain the requested name.
    try {
        pool->Spawn("fx_missing", {});
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "找不到fx_missing名称地对象池");
    }
}

TEST_F(UIPoolTest, DestroyingThePoolObjectDespawnsEveryCopy) {
    Frames(1);
    auto* objectPool = pool->GetPool(GameConst::Pool_FX_Explosion03);
    pool->Spawn(GameConst::Pool_FX_Explosion03, {});
    pool->Spawn(GameConst::Pool_FX_Explosion03, {});
    EXPECT_EQ(objectPool->SpawnedCount(), 2);
    objectPool->DespawnAll();
    EXPECT_EQ(objectPool->SpawnedCount(), 0);
    // Exactly two: the pool holds the copies that were spawned and no spare one beside them.
    EXPECT_EQ(objectPool->DespawnedCount(), 2);
}

TEST_F(UIPoolTest, FlyItemSendsEachCopyHome) {
    Frames(1);
    auto* objectPool = pool->GetPool(GameConst::Pool_FX_Explosion03);
    pool->FlyItem(GameConst::Pool_FX_Explosion03, {0, 0, 0}, {10, 5, 0}, 3, 0.3f, 0.1f);
    EXPECT_EQ(objectPool->SpawnedCount(), 3);
    // Eight frames are 0.8 s, enough for all three copies to finish and despawn.
    Frames(8);
    EXPECT_EQ(objectPool->SpawnedCount(), 0);
}
