// Frame time of the level screen in the software renderer at 1080x1920: the first packaged level
// under its level screen (bars, treasure list, hint button) while found items fly into their cells
// (the collect flight with its trail and the explosion at the tap), beside the same screen at rest.
#include <benchmark/benchmark.h>

#include "bench/support/LevelBenchGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/pool/GameObjectPool.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/UIPool.h"
#include "game/level/RadaVevLevelController.h"
#include "game/level/TreasureItem.h"
#include "game/level/screen/RadaVevLevelLogic.h"
#include "game/level/screen/RadaVevLevelView.h"
#include "game/level/widgets/TreasureCollectItem.h"

namespace {

struct Stage {
    LevelBenchGame game;
    bool ready = false;
    Stage()
        : game({.dirTemplate = "/tmp/vt_bench_level_screen_XXXXXX", .graphics = true, .levelScreen = true}) {
        if (!LevelBenchGame::LoadFirstPackagedLevel()) return;
        for (int i = 0; i < 240 && !(Logic() && Logic()->IsEnterComplete()); ++i)
            engine::Engine::Instance().RunFrame();
        ready = Logic() && Logic()->IsEnterComplete();
    }
    static RadaVevLevelView* View() { return App::UI() ? App::UI()->GetUI<RadaVevLevelView>() : nullptr; }
    static RadaVevLevelLogic* Logic() { return View() ? View()->LevelLogic() : nullptr; }

    // One found item on its way: the collect item from the screen's pool flies from the middle of the
    // map into a cell of the list, with the explosion where the tap was.
    void StartFlight(int n) {
        RadaVevLevelLogic* logic = Logic();
        auto& pools = logic->LevelPools();
        auto it = pools.find(RadaVevLevelLogic::CollectPoolName);
        if (it == pools.end() || !it->second) return;
        auto& cells = logic->TreasureItems().Entries();
        TreasureItem* cell = cells[static_cast<size_t>(n) % cells.size()].second.Get();
        engine::GameObject* go = it->second->Spawn({100, 100, 0}, View()->transform());
        auto* item = go ? go->GetComponent<TreasureCollectItem>() : nullptr;
        if (!item || !cell) return;
        item->SetFlyStartPos(RadaVevLevelController::Instance().GetTreasureSprite(cell->id), {0, 200});
        if (UIPool* pool = UIPool::Instance(); pool && pool->GetPool(GameConst::Pool_FX_Explosion03))
            pool->ShowExplosion03(go->transform()->position(), RadaVevLevelLogic::ExplosionLife);
        item->ClickCollectFlyAnim(cell->transform()).Forget();
    }
};

bool HasLevel(benchmark::State& state) {
    if (LevelBenchGame::FirstPackagedLevelBuilt()) return true;
    state.SkipWithError("no level bundle built (build vt_content)");
    return false;
}

void BM_LevelScreenAtRest1080x1920(benchmark::State& state) {
    if (!HasLevel(state)) return;
    Stage stage;
    if (!stage.ready) return state.SkipWithError("the level screen did not open");
    for (auto _ : state)
        engine::Engine::Instance().RunFrame();
}
BENCHMARK(BM_LevelScreenAtRest1080x1920)->Unit(benchmark::kMillisecond);

// A new item takes off every 20 frames, so two or three are always in the air.
void BM_LevelScreenCollectFlight1080x1920(benchmark::State& state) {
    if (!HasLevel(state)) return;
    Stage stage;
    if (!stage.ready) return state.SkipWithError("the level screen did not open");
    int frame = 0, flights = 0;
    for (auto _ : state) {
        if (frame++ % 20 == 0) {
            state.PauseTiming();
            stage.StartFlight(flights++);
            state.ResumeTiming();
        }
        engine::Engine::Instance().RunFrame();
    }
    state.counters["flights"] = flights;
}
BENCHMARK(BM_LevelScreenCollectFlight1080x1920)->Unit(benchmark::kMillisecond);

} // namespace
