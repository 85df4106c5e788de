// Frame time of the level screen in the software renderer at 1080x1920: the first packaged level
// under its level screen (bars, treasure list, hint button) while found items fly into their cells
// (the collect flight with its trail and the explosion at the tap), beside the same screen at rest.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "game/data/CoroutineUtil.h"
#include "game/data/GameConst.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerData.h"
#include "game/data/UIPool.h"
#include "game/level/LevelLinks.h"
#include "game/level/RadaVevLevelController.h"
#include "game/level/TreasureItem.h"
#include "game/level/screen/RadaVevLevelLogic.h"
#include "game/level/screen/RadaVevLevelView.h"
#include "game/level/widgets/TreasureCollectItem.h"

namespace fs = std::filesystem;

namespace {

struct Stage {
    std::string dir;
    bool ready = false;
    Stage() {
        char tmpl[] = "/tmp/vt_bench_level_screen_XXXXXX";
        dir = mkdtemp(tmpl);
        engine::AppConfig::Set("cdn.origin", "http://127.0.0.1:9");
        engine::Engine::Instance().Reset();
        engine::EngineOptions o;
        o.dataDir = dir;
        engine::Engine::Instance().Init(o);
        engine::Graphics::Options g;
        g.width = 1080;
        g.height = 1920;
        engine::Graphics::Init(g);
        engine::SceneManager::CreateScene("Bench");
        UIKit::Install();
        engine::GameObject::Create("App")->AddComponent<App>();
        PlayerData::Instance().InitData();
        PlayerData::Instance().b_level = 1; // past the tutorial
        PlayerData::Instance().is_complete_new_user_tutorial = true;
        LocalData::Instance().InitData();
        CoroutineUtil::Instance();
        engine::TemplateLoader::Instantiate("Assets/VantorelleGame/Bundles/Prefab/UIRoot.prefab");
        auto* root = engine::GameObject::Create("GameRoot");
        engine::GameObject::Create("GameCamera", root->transform())->AddComponent<engine::Camera>();
        // The level screen opens for real; the popups around it are not needed.
        LevelLinks::Backend b;
        b.openSync = [](const std::string&, const UIArgs&) {};
        b.tryShowInterAD = [](const std::string&) {};
        LevelLinks::SetBackend(b);
        auto record = std::make_shared<MainDBItemConfig>();
        record->id = "l01_kitchen_normal";
        record->level_play_type = LevelPlayType::AllDisplay;
        record->level_type_param = "16";
        auto load = RadaVevLevelController::Instance().LoadTinyLevel(
            record, "Android/l01_kitchen_normal.bundle", true, false, false);
        while (!load.IsCompleted())
            engine::Engine::Instance().RunFrame();
        if (!load.GetResult()) return;
        for (int i = 0; i < 240 && !(Logic() && Logic()->IsEnterComplete()); ++i)
            engine::Engine::Instance().RunFrame();
        ready = Logic() && Logic()->IsEnterComplete();
    }
    ~Stage() {
        LevelLinks::ResetBackend();
        RadaVevLevelController::DestroyInstance();
        engine::Engine::Instance().Reset();
        engine::Graphics::Shutdown();
        fs::remove_all(dir);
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
    if (fs::exists(std::string(VT_BINARY_DIR) + "/data/Android/l01_kitchen_normal.bundle")) return true;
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
