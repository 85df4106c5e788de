// A level frame in the software renderer at 1080x1920: the first packaged level loaded through the
// level controller and drawn by its camera (three map layers and every shown treasure sprite), beside
// a frame that clears the same surface with nothing in view.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "framework/core/App.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerData.h"
#include "game/level/LevelLinks.h"
#include "game/level/RadaVevLevelController.h"

namespace fs = std::filesystem;

namespace {

struct Stage {
    std::string dir;
    engine::Camera* camera = nullptr;
    explicit Stage(bool withLevel) {
        char tmpl[] = "/tmp/vt_bench_frame_XXXXXX";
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
        engine::GameObject::Create("App")->AddComponent<App>();
        PlayerData::Instance().InitData();
        LocalData::Instance().InitData();
        auto* root = engine::GameObject::Create("GameRoot");
        camera = engine::GameObject::Create("GameCamera", root->transform())->AddComponent<engine::Camera>();
        LevelLinks::Backend b;
        b.openSync = [](const std::string&, const UIArgs&) {};
        b.openAsync = [](std::string, UIArgs) -> engine::Task<void> { co_return; };
        b.close = [](const std::string&) {};
        LevelLinks::SetBackend(b);
        if (!withLevel) return;
        auto record = std::make_shared<MainDBItemConfig>();
        record->id = "l01_kitchen_normal";
        record->level_play_type = LevelPlayType::AllDisplay;
        record->level_type_param = "16";
        auto load = RadaVevLevelController::Instance().LoadTinyLevel(
            record, "Android/l01_kitchen_normal.bundle", true, false, false);
        while (!load.IsCompleted())
            engine::Engine::Instance().RunFrame();
        loaded = load.GetResult();
    }
    ~Stage() {
        LevelLinks::ResetBackend();
        RadaVevLevelController::DestroyInstance();
        engine::Engine::Instance().Reset();
        engine::Graphics::Shutdown();
        fs::remove_all(dir);
    }
    bool loaded = false;
};

void BM_LevelFrame1080x1920(benchmark::State& state) {
    if (!fs::exists(std::string(VT_BINARY_DIR) + "/data/Android/l01_kitchen_normal.bundle"))
        return state.SkipWithError("no level bundle built (build vt_content)");
    Stage stage(true);
    if (!stage.loaded) return state.SkipWithError("the level did not load");
    for (auto _ : state)
        engine::Engine::Instance().RunFrame();
}
BENCHMARK(BM_LevelFrame1080x1920)->Unit(benchmark::kMillisecond);

void BM_ClearOnlyFrame1080x1920(benchmark::State& state) {
    Stage stage(false);
    for (auto _ : state)
        engine::Engine::Instance().RunFrame();
}
BENCHMARK(BM_ClearOnlyFrame1080x1920)->Unit(benchmark::kMillisecond);

} // namespace
