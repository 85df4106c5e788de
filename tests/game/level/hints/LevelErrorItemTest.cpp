/*
 * Follows a miss mark through its life: taken from the pool, shown at a tap, animated, and handed
 * back. The tests step frames by hand and compare the mark with its rest state (opaque red, scale
 * one, no turn) after a full run and after one cut short. The last test destroys the mark midway
 * and counts the tweens still playing.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameConst.h"
#include "game/level/hints/LevelErrorItem.h"
#include "game/data/support/GameFixture.h"

using engine::Vec2;

namespace {

// A level-view-like rectangle with two widgets already on it, and the miss marks' pool from the
// shipped template.
class LevelErrorItemTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        view = MakeRect("RadaVevLevelView", nullptr);
        view->gameObject()->AddComponent<engine::Canvas>();
        // These two take sibling places 0 and 1 before a mark is spawned, so a mark at index 0
        // must have been moved there.
        MakeRect("root", view);
        MakeRect("rect_top", view);
        pool = engine::GameObject::Create("pools")->AddComponent<engine::GameObjectPool>();
        pool->templateAddress = GameConst::ResPrefab_LevelErrorItem;
    }
    // The RectTransform is handed over at creation, which is what makes the downcast of the
    // object's transform valid.
    static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent) {
        auto* go = engine::GameObject::Create(name, parent, std::make_unique<engine::RectTransform>());
        return static_cast<engine::RectTransform*>(go->transform());
    }
    LevelErrorItem* Spawn() {
        // The spawn point is far from the tap points used below, so a right position can only come
        // from Show.
        engine::GameObject* go = pool->Spawn({1000, 1000, 0}, view);
        return go ? go->GetComponent<LevelErrorItem>() : nullptr;
    }
    static void ExpectAtRest(LevelErrorItem* mark) {
        EXPECT_EQ(mark->_bg->color(), (engine::Color{1, 0, 0, 1}));
        EXPECT_NEAR(mark->_bg->transform()->localScale().x, 1, 1e-4f);
        EXPECT_NEAR(mark->_icon->localEulerAngles().z, 0, 1e-3f);
    }

    engine::RectTransform* view = nullptr;
    engine::GameObjectPool* pool = nullptr;
};

TEST_F(LevelErrorItemTest, AMissMarkSitsBehindTheScreenAtTheTapThenSwellsFadesAndGoesBack) {
    LevelErrorItem* mark = Spawn();
    ASSERT_NE(mark, nullptr);
    ExpectAtRest(mark);
    mark->Show({-120, 340});
    EXPECT_EQ(mark->transform()->GetSiblingIndex(), 0) << "drawn behind the screen's widgets";
    EXPECT_EQ(mark->_rect->anchoredPosition(), (Vec2{-120, 340}));

    Frames(12); // 0.2 s: swelling, fading, the cross turned towards 50 degrees
    EXPECT_GT(mark->_bg->transform()->localScale().x, 1.2f);
    EXPECT_LT(mark->_bg->color().a, 1.f);
    EXPECT_GT(mark->_bg->color().a, 0.5f) << "the fade eases in";
    EXPECT_GT(mark->_icon->localEulerAngles().z, 20.f);

    Frames(30); // 0.7 s: over
    // The test does not despawn the mark; it goes back by itself when its animation ends, and is
    // already at rest while still inactive in the pool.
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    ExpectAtRest(mark);
}

TEST_F(LevelErrorItemTest, AMarkReusedFromThePoolStartsRedOpaqueAndAtScaleOne) {
    // Once after a finished animation, once after the screen's pool clean-up cut one short.
    LevelErrorItem* mark = Spawn();
    ASSERT_NE(mark, nullptr);
    mark->Show({0, 0});
    Frames(40);
    // Getting the same object back gives the next check its meaning, since a newly made mark would
    // be at rest anyway.
    ASSERT_EQ(Spawn(), mark);
    ExpectAtRest(mark);

    mark->Show({10, 10});
    Frames(10);
    pool->DespawnAll();
    // Forty frames run past the moment the cut-short animation would have ended, so a leftover
    // tween or completion step would show in the checks that follow.
    Frames(40);
    EXPECT_FALSE(mark->gameObject()->activeSelf()) << "a cut-short mark stays in its pool";
    ASSERT_EQ(Spawn(), mark);
    ExpectAtRest(mark);
    mark->Show({20, 20});
    Frames(40);
    EXPECT_EQ(pool->SpawnedCount(), 0);
}

TEST_F(LevelErrorItemTest, AMarkDestroyedMidAnimationLeavesNoTweenBehind) {
    LevelErrorItem* mark = Spawn();
    ASSERT_NE(mark, nullptr);
    mark->Show({0, 0});
    Frames(5);
    engine::Object::DestroyImmediate(mark->gameObject());
    Frames(40);
    // The count covers the whole tween engine, not just this mark, so a single leftover tween
    // fails the test.
    EXPECT_EQ(engine::DOTween::TotalPlayingTweens(), 0);
}

} // namespace
