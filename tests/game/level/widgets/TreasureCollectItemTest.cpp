/*
 * Runs pooled treasure items through simulated frames, from spawning to the end of a flight. Each
 * test takes an item from the fixture's pool through Spawn, starts a flight and then steps time
 * with Seconds, checking position, scale, effects, sounds and the pool's count between steps. The
 * flights run only while frames are stepped, so the step lengths bracket each stage: one check
 * falls just before an event and the next just after it.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/async/Task.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "game/data/GameConst.h"
#include "game/level/widgets/TreasureCollectItem.h"

using namespace engine;
using namespace vt_widgets;

namespace {

class TreasureCollectItemTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        view = MakeRect("view", canvas, {1080, 1920});
        pool = view->gameObject()->AddComponent<GameObjectPool>();
        pool->templateAddress = GameConst::ResPrefab_TreasureCollectItem;
    }
    // Takes an item from the pool under view and gives it a 60x30 picture at the given spot. The
    // checks are EXPECT rather than ASSERT because a fatal gtest assertion can't be used in a
    // function that returns a value, so null can come back to the caller.
    TreasureCollectItem* Spawn(Vec2 at) {
        GameObject* go = pool->Spawn({}, view);
        auto* item = go ? go->GetComponent<TreasureCollectItem>() : nullptr;
        EXPECT_NE(item, nullptr);
        if (item) item->SetFlyStartPos(SpriteOf(60, 30), at);
        return item;
    }
    Transform* Cell(const std::string& name, Vec2 at) {
        RectTransform* r = MakeRect(name, canvas, {160, 180});
        r->SetAnchoredPosition(at);
        return r;
    }
    // A null or destroyed reference counts as off, so the effect checks don't need a separate null
    // test.
    static bool On(const Ref<GameObject>& go) { return go && go->activeSelf(); }

    RectTransform* view = nullptr;
    GameObjectPool* pool = nullptr;
};

TEST_F(TreasureCollectItemTest, StartShowsThePictureWhereTheTreasureWas) {
    TreasureCollectItem* item = Spawn({120, -340});
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->_imgTreasure->gameObject()->activeSelf());
    EXPECT_EQ(item->_imgTreasure->activeSprite()->rect().width, 60);
    // The ratio is width over height of the spawned sprite: 60 / 30 = 2.
    EXPECT_FLOAT_EQ(item->_aspectRatioFitter->aspectRatio(), 2.f);
    auto* rt = static_cast<RectTransform*>(item->transform());
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{120, -340}));
}

TEST_F(TreasureCollectItemTest, GrowsFliesIntoTheCellBurstsWithItsSoundAndGoesBackToThePool) {
    TreasureCollectItem* item = Spawn({0, 400});
    Transform* cell = Cell("cell", {-300, -800});
    auto flight = item->ClickCollectFlyAnim(cell);
    // No frame has run yet, so the sorting layer, the small starting scale and the trail must all
    // be set within the call itself.
    EXPECT_EQ(item->_canvas->sortingLayerName(), "BaseLayer");
    EXPECT_NEAR(item->transform()->localScale().x, 0.618f, 1e-4);
    EXPECT_TRUE(On(item->_objParticleTrail));
    Seconds(0.26f);
    EXPECT_NEAR(item->transform()->localScale().x, 1.f, 1e-4);
    EXPECT_FALSE(flight.IsCompleted());
    // These steps are 16, 30 and 9 frames. The flight is still under way at frame 46 and has to be
    // over by frame 55, about 0.92 s.
    Seconds(0.5f);
    EXPECT_FALSE(flight.IsCompleted());
    EXPECT_EQ(PlayingUI(GameConst::Audio_TreasureCollect), 0);
    Seconds(0.15f);
    ASSERT_TRUE(flight.IsCompleted());
    flight.GetResult();
    EXPECT_NEAR(Vec3::Distance(item->transform()->position(), cell->position()), 0, 1e-3);
    EXPECT_EQ(PlayingUI(GameConst::Audio_TreasureCollect), 1);
    EXPECT_FALSE(item->_imgTreasure->gameObject()->activeSelf());
    EXPECT_TRUE(On(item->_objParticleExplosion));
    EXPECT_GT(item->_objParticleExplosion->GetComponent<ParticleSystem>()->particleCount(), 0);
    // Arrival ends the task but not the item's use: it stays spawned until the burst is over, at
    // some point between 36 and 45 frames later.
    EXPECT_EQ(pool->SpawnedCount(), 1);

    Seconds(0.6f);
    EXPECT_EQ(pool->SpawnedCount(), 1) << "the burst plays out first";
    Seconds(0.15f);
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_FALSE(On(item->_objParticleTrail));
    EXPECT_FALSE(On(item->_objParticleExplosion));
    EXPECT_EQ(item->transform()->position(), (Vec3{100, 100, 0}));

    // The earlier flight hid the picture on arrival, so a reused item has to turn it back on when
    // it is given a new start.
    TreasureCollectItem* again = Spawn({0, 0});
    EXPECT_EQ(again, item) << "reused from the pool";
    EXPECT_TRUE(again->_imgTreasure->gameObject()->activeSelf());
}

TEST_F(TreasureCollectItemTest, TwoFindsInQuickSuccessionFlyTwoItemsEachIntoItsOwnCell) {
    Transform* cellA = Cell("a", {-300, -800});
    Transform* cellB = Cell("b", {300, -800});
    TreasureCollectItem* a = Spawn({0, 300});
    auto flightA = a->ClickCollectFlyAnim(cellA);
    Seconds(0.2f);
    TreasureCollectItem* b = Spawn({100, 200});
    ASSERT_NE(a, b);
    auto flightB = b->ClickCollectFlyAnim(cellB);
    // Now a has flown 60 frames and b 48, which puts b just short of its landing.
    Seconds(0.8f);
    ASSERT_TRUE(flightA.IsCompleted());
    EXPECT_FALSE(flightB.IsCompleted());
    EXPECT_EQ(PlayingUI(GameConst::Audio_TreasureCollect), 1);
    Seconds(0.2f);
    ASSERT_TRUE(flightB.IsCompleted());
    EXPECT_EQ(PlayingUI(GameConst::Audio_TreasureCollect), 2) << "each arrival plays its own sound";
    // By now a is 72 frames from its launch: landed, but still playing its burst, so it hasn't yet
    // been moved to the parking spot and its position can still be compared with the cell.
    EXPECT_NEAR(Vec3::Distance(a->transform()->position(), cellA->position()), 0, 1e-3);
    EXPECT_NEAR(Vec3::Distance(b->transform()->position(), cellB->position()), 0, 1e-3);
}

TEST_F(TreasureCollectItemTest, AnItemDestroyedOnTheWayEndsItsFlightAsCancelledWithoutASound) {
    TreasureCollectItem* item = Spawn({0, 300});
    auto flight = item->ClickCollectFlyAnim(Cell("cell", {0, -800}));
    Seconds(0.3f);
    Object::Destroy(item->gameObject());
    Seconds(0.2f);
    ASSERT_TRUE(flight.IsCompleted());
    EXPECT_TRUE(flight.IsCanceled());
    // The extra second runs past the time the flight would have landed, so a sound left scheduled
    // would show up here.
    Seconds(1);
    EXPECT_EQ(PlayingUI(GameConst::Audio_TreasureCollect), 0);
}

TEST_F(TreasureCollectItemTest, AppearanceFlightRisesThroughItsControlPointThenParksAndCallsBack) {
    TreasureCollectItem* item = Spawn({0, 0});
    int calls = 0;
    item->AppearanceFlyAnim(SpriteOf(20, 20), {1, 2}, {3, 4}, [&] { ++calls; });
    // Read before any frame runs, so the call itself must place the item at the start of its path.
    EXPECT_EQ(item->transform()->position(), (Vec3{2.5f, -5, 0}));
    Seconds(0.3f);
    EXPECT_EQ(calls, 0);
    Seconds(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(item->transform()->position(), (Vec3{100, 100, 0}));
    // The callback is optional: with nullptr the flight must still finish and park the item.
    item->AppearanceFlyAnim(SpriteOf(20, 20), {1, 2}, {3, 4}, nullptr);
    Seconds(0.6f);
    EXPECT_EQ(item->transform()->position(), (Vec3{100, 100, 0}));
}

} // namespace
