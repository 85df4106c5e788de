/*
 * Checks the 2D colliders and the sphere cast that picks them as a tap on the map would, with the
 * map lying at z = 0. Helpers place objects and cast from z = -10 along positive z, so a tap needs
 * only x and y, and hits are compared by object name. The tests first measure the shapes alone,
 * then the cast's reach, filters and sorting. The last two go through the harness, which turns an
 * object's name into a screen point using the main camera and lists the colliders in a state dump.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/harness/StateDump.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ColliderProbe.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class PhysicsTest : public vt_test::EngineTest {
protected:

    static GameObject* At(const char* name, Vec3 p, float rot = 0, float scale = 1) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(p);
        go->transform()->SetLocalRotationZ(rot);
        go->transform()->SetLocalScale({scale, scale, 1});
        return go;
    }
    static CircleCollider2D* Circle(const char* name, Vec3 p, float r, int order = 0) {
        GameObject* go = At(name, p);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = r;
        // The renderer is there for its sorting order, which the cast uses to rank hits at equal
        // distance.
        go->AddComponent<SpriteRenderer>()->sortingOrder = order;
        return c;
    }
    // Straight into the map, as an orthographic camera at z = -10 casts.
    static std::vector<RaycastHit> Tap(Vec2 p, float radius = 0.5f, float length = 100) {
        return Physics::SphereCastAll({{p.x, p.y, -10}, {0, 0, 1}}, radius, length);
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits)
            out.push_back(h.gameObject()->name);
        return out;
    }
};

TEST_F(PhysicsTest, ShapesFollowOffsetRotationAndScale) {
    // Scale 2 doubles the radius to 1, and the turned offset moves the centre from (2, 1) to (2,
    // 3).
    auto* circle = At("c", {2, 1, 0}, 90, 2)->AddComponent<CircleCollider2D>();
    circle->radius = 0.5f;
    circle->offset = {1, 0}; // turned 90 degrees and doubled: (0, 2) from the pivot
    auto* box = At("b", {0, 0, 0}, 90)->AddComponent<BoxCollider2D>();
    box->size = {4, 1}; // turned upright: 1 wide, 4 high
    auto* poly = At("p", {10, 0, 0})->AddComponent<PolygonCollider2D>();
    poly->points = {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}; // a notch at the top

    // Distances are measured to the outline and are 0 inside. For the circle, (3, 1) is 1 across
    // and 2 down from the centre, so the result is the root of 5 minus the radius 1. The point
    // (11, 1.5) lies in the polygon's notch, half a unit above its tip, and its nearest point is
    // on a slanted side, the root of 0.125 away.
    struct Case {
        Collider2D* c;
        Vec2 p;
        float distance;
    } cases[] = {
        {circle, {2, 3}, 0.f},      {circle, {2, 5}, 1.f},      {circle, {3, 1}, std::sqrt(5.f) - 1.f},
        {box, {0.4f, 1.9f}, 0.f},   {box, {1.5f, 0}, 1.f},      {box, {0, 3}, 1.f},
        {poly, {10.5f, 0.5f}, 0.f}, {poly, {10.5f, 1.2f}, 0.f}, {poly, {11, 1.5f}, std::sqrt(0.125f)},
        {poly, {13, 1}, 1.f},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.c->gameObject()->name + " at " + std::to_string(k.p.x) + "," + std::to_string(k.p.y));
        EXPECT_NEAR(k.c->Distance(k.p, nullptr), k.distance, 1e-4f);
        // The overlap test has to agree with the distance: true exactly where the distance is 0.
        EXPECT_EQ(k.c->OverlapPoint(k.p), k.distance == 0.f);
    }
    EXPECT_NEAR(circle->WorldCenter().x, 2, 1e-5f);
    EXPECT_NEAR(circle->WorldCenter().y, 3, 1e-5f);
    EXPECT_NEAR(circle->WorldRadius(), 1.f, 1e-5f);
    Rect b = box->WorldBounds();
    EXPECT_NEAR(b.width, 1, 1e-5f);
    EXPECT_NEAR(b.height, 4, 1e-5f);
    Vec2 closest;
    box->Distance({3, 0}, &closest);
    // The turned box is 1 wide, so its right side is at x = 0.5, level with the query point.
    EXPECT_NEAR(closest.x, 0.5f, 1e-5f);
    EXPECT_NEAR(closest.y, 0.f, 1e-5f);
    auto* degenerate = At("d", {}, 0)->AddComponent<PolygonCollider2D>();
    // Two points enclose no area, so even a point on the line between them is not inside.
    degenerate->points = {{0, 0}, {1, 1}};
    EXPECT_FALSE(degenerate->OverlapPoint({0.5f, 0.5f}));
}

TEST_F(PhysicsTest, SphereCastHitsWithinItsRadiusAndSkipsWhatCannotBeHit) {
    Circle("key", {0, 0, 0}, 0.6f);
    EXPECT_EQ(Names(Tap({0.2f, 0.1f})), std::vector<std::string>{"key"});
    EXPECT_EQ(Names(Tap({1.05f, 0})), std::vector<std::string>{"key"}); // within radius 0.5 of the edge
    // The gap to the circle's edge is 1.15 - 0.6 = 0.55, just over the cast's radius of 0.5; at
    // 1.05 it was 0.45. With radius 0 the cast is a plain ray, and that 0.45 is enough to miss.
    EXPECT_TRUE(Tap({1.15f, 0}).empty());
    EXPECT_TRUE(Tap({1.05f, 0}, 0.f).empty());
    EXPECT_TRUE(Tap({0, 0}, 0.5f, 5.f).empty()); // the map is 10 units away

    auto hits = Tap({0, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-4f); // the sphere touches half a unit before the plane
    EXPECT_NEAR(hits[0].point.z, 0.f, 1e-6f);

    GameObject* hidden = Circle("hidden", {3, 0, 0}, 0.6f)->gameObject();
    hidden->SetActive(false);
    Circle("off", {6, 0, 0}, 0.6f)->SetEnabled(false);
    Circle("ignored", {9, 0, 0}, 0.6f)->gameObject()->layer = Physics::IgnoreRaycastLayer;
    // Lies ten units behind the cast's starting point, and the cast only looks forwards.
    Circle("behind", {12, 0, -20}, 0.6f);
    for (float x : {3.f, 6.f, 9.f, 12.f})
        EXPECT_TRUE(Tap({x, 0}).empty()) << x;
    // A mask with all bits set reaches the layer that the default mask leaves out, so the collider
    // itself can be hit.
    EXPECT_EQ(Physics::SphereCastAll({{9, 0, -10}, {0, 0, 1}}, 0.5f, 100, ~0).size(), 1u);
    EXPECT_TRUE(Physics::SphereCastAll({{0, 0, -10}, {1, 0, 0}}, 0.5f, 100).empty()); // parallel to the map
}

TEST_F(PhysicsTest, HitsComeNearestFirstThenTopmostThenInHierarchyOrder) {
    Circle("low", {0, 0, 0}, 1, 5);
    Circle("top", {0, 0, 0}, 1, 30);
    // One unit closer to the camera, so it is hit first although its sorting order is the lowest
    // used here.
    Circle("near", {0, 0, -1}, 1, 0);
    Circle("tieA", {0, 0, 0}, 1, 10);
    Circle("tieB", {0, 0, 0}, 1, 10);
    GameObject* bare = At("bare", {0, 0, 0});
    bare->AddComponent<BoxCollider2D>();
    GameObject* ui = Circle("overlay", {0, 0, 0}, 1, 0)->gameObject();
    // The sorting layer outweighs the order within it: this one has order 0 and still comes before
    // "top" with 30.
    ui->GetComponent<SpriteRenderer>()->SetSortingLayerName("PopupLayer");
    // After "near" and "overlay" the orders run 30, 10, 10, 5. The equal pair keeps its hierarchy
    // order, and the object without a renderer comes last.
    EXPECT_EQ(Names(Tap({0, 0})),
              (std::vector<std::string>{"near", "overlay", "top", "tieA", "tieB", "low", "bare"}));
}

TEST_F(PhysicsTest, ObjectTargetsAndTheColliderDumpGoThroughTheLevelCamera) {
    GameObject* camGo = At("Cam", {5, 5, -10});
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5;
    ColliderProbe::Install();

    GameObject* parent = At("Map", {});
    GameObject* hiddenKey = GameObject::Create("key", parent->transform());
    hiddenKey->AddComponent<CircleCollider2D>();
    // This inactive object comes first among those named "key", so resolving the name must pass
    // over it to reach the active one.
    hiddenKey->SetActive(false);
    Circle("key", {5, 5, 0}, 0.6f)->offset = {1, 0};
    Circle("key", {0, 0, 0}, 0.6f);

    Vec2 screen;
    std::string error;
    ASSERT_TRUE(ScriptTargets::Resolve("object:key", screen, error)) << error;
    // The target is the collider's centre, not the object's pivot: (5, 5) plus the offset (1, 0).
    Vec3 expected = cam->WorldToScreenPoint({6, 5, 0});
    EXPECT_NEAR(screen.x, expected.x, 0.01f);
    EXPECT_NEAR(screen.y, expected.y, 0.01f);
    EXPECT_FALSE(ScriptTargets::Resolve("object:lamp", screen, error));
    EXPECT_NE(error.find("lamp"), std::string::npos);

    auto dump = StateDump::Build();
    ASSERT_TRUE(dump["colliders"].is_array());
    // The dump lists inactive colliders as well, in hierarchy order and with their full path, so
    // the hidden key is entry 0 and the offset one is entry 1.
    ASSERT_EQ(dump["colliders"].size(), 3u);
    EXPECT_EQ(dump["colliders"][0]["path"], "Map/key");
    EXPECT_EQ(dump["colliders"][0]["active"], false);
    EXPECT_EQ(dump["colliders"][1]["active"], true);
    EXPECT_NEAR(dump["colliders"][1]["center"][0].get<float>(), 6.f, 1e-4f);
    // The dump gives screen points in the script's coordinates, so the camera's result is
    // converted before the comparison.
    Vec2 sp = ScriptTargets::ToScriptPoint({expected.x, expected.y});
    EXPECT_NEAR(dump["colliders"][1]["screen"][1].get<float>(), sp.y, 0.01f);
}

// A name shared by several instances (a level's three eggs) taps the first one the camera shows;
// only when none shows does the target fail, naming where the first one lies.
TEST_F(PhysicsTest, AnObjectTargetTakesTheFirstInstanceOfItsNameOnTheScreen) {
    GameObject* camGo = At("Cam", {0, 0, -10});
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>()->orthographicSize = 5;
    ColliderProbe::Install();
    // Comes first in the hierarchy, so it would be chosen if visibility were not checked.
    Circle("egg", {40, 0, 0}, 0.6f); // far to the right of the view
    Circle("egg", {1, 2, 0}, 0.6f);
    // The camera shows y from -5 to 5, so the only lemon is far below the view and its target has
    // to fail.
    Circle("lemon", {0, -40, 0}, 0.6f);

    Vec2 screen;
    std::string error;
    ASSERT_TRUE(ScriptTargets::Resolve("object:egg", screen, error)) << error;
    Vec3 expected = Camera::main()->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(screen.x, expected.x, 0.01f);
    EXPECT_NEAR(screen.y, expected.y, 0.01f);
    EXPECT_FALSE(ScriptTargets::Resolve("object:lemon", screen, error));
    EXPECT_NE(error.find("outside the"), std::string::npos) << error;
}

} // namespace
