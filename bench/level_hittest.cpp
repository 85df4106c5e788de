// The tap hit test with 500 colliders on a map: the level camera's sphere cast through a screen point
// (circles, boxes and polygons, some turned and scaled, under a few parents), and the full tap test
// of the level camera handler that examines the hits.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "game/level/InteractionItem.h"
#include "game/level/LevelCameraViewHandler.h"

using namespace engine;

namespace {

// Must stay a multiple of 10, since the constructor shares the colliders out evenly: 50 under each
// of ten parents.
constexpr int Colliders = 500;

// Owns the engine state for one benchmark: it resets the engine before building and again when
// destroyed. The camera and handler pointers belong to the scene, so they are not to be used after
// that. The callbacks capture this object's address, so it must not be copied or moved while the
// handler lives.
struct Map500 {
    Camera* camera = nullptr;
    LevelCameraViewHandler* handler = nullptr;
    // Raised by the callback that receives an item and lowered by the one that receives only a
    // position, so it can go below zero.
    int hits = 0;
    Map500() {
        Engine::Instance().Reset();
        Engine::Instance().Init({});
        SceneManager::SetActiveScene(SceneManager::CreateScene("Bench"));
        GameObject* camGo = GameObject::Create("Camera");
        // Midway between the corners {0, 0} and {20, 30} given to the handler, and set back from
        // the z = 0 plane of the items.
        camGo->transform()->SetPosition({10, 15, -10});
        camera = camGo->AddComponent<Camera>();
        camera->orthographicSize = 8;
        handler = camGo->AddComponent<LevelCameraViewHandler>();
        handler->InitLevelCamera(
            camera, {0, 0}, {20, 30}, [this](Vec3, const std::string&, Map::InteractionItem*) { ++hits; },
            [this](Vec3) { --hits; });
        for (int p = 0; p < 10; ++p) {
            Transform* parent = GameObject::Create("Group")->transform();
            for (int i = 0; i < Colliders / 10; ++i) {
                int n = p * (Colliders / 10) + i;
                GameObject* go = GameObject::Create("item" + std::to_string(n % 12), parent);
                // A grid of 50 columns and 10 rows, closer together than the shapes are wide, so
                // neighbours overlap and one cast can meet several. Item 127 is in column 27, row
                // 2, with a nudge of 0.3: x = 10.8, y = 1.5.
                go->transform()->SetPosition({0.4f * (n % 50), 0.6f * (n / 50) + 0.3f * (n % 3), 0});
                // 17 shares no factor with 360, so the first 360 items all get different angles;
                // item 100 gets 1700 % 360 = 260.
                go->transform()->SetLocalRotationZ(static_cast<float>(n * 17 % 360));
                go->AddComponent<Map::InteractionItem>();
                // Shapes take turns: 167 circles, 167 boxes and 166 polygons.
                if (n % 3 == 0) {
                    go->AddComponent<CircleCollider2D>()->radius = 0.6f;
                } else if (n % 3 == 1) {
                    go->AddComponent<BoxCollider2D>()->size = {1.2f, 0.9f};
                } else {
                    go->AddComponent<PolygonCollider2D>()->points = {
                        {-0.6f, -0.5f}, {0.6f, -0.5f}, {0.7f, 0.2f}, {0, 0.7f}, {-0.7f, 0.2f}};
                }
            }
        }
    }
    ~Map500() { Engine::Instance().Reset(); }
};

void BM_SphereCast500Colliders(benchmark::State& state) {
    Map500 map;
    Vec3 screen = map.camera->WorldToScreenPoint({10.2f, 3.1f, 0});
    size_t found = 0;
    for (auto _ : state) {
        // Building the ray from the screen point is timed along with the cast; the world-to-screen
        // step is not.
        auto hits = Physics::SphereCastAll(map.camera->ScreenPointToRay(screen), 0.5f, 100.f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    // The scene does not change between casts, so this average shows how crowded the tested point
    // is.
    state.counters["hits per cast"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereCast500Colliders)->Unit(benchmark::kMicrosecond);

// Uses the same point as the bare cast, so the gap between the two figures is what the handler
// adds, its callback included.
void BM_TapHitTest500Colliders(benchmark::State& state) {
    Map500 map;
    Vec3 screen = map.camera->WorldToScreenPoint({10.2f, 3.1f, 0});
    for (auto _ : state)
        map.handler->CheckClickTreasure(screen);
    benchmark::DoNotOptimize(map.hits);
}
BENCHMARK(BM_TapHitTest500Colliders)->Unit(benchmark::kMicrosecond);

} // namespace
