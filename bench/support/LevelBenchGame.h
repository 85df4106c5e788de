// The game as the level benchmarks run it: a fresh engine over a temporary data folder, the app host,
// the player's records, a game camera and level links that open no popups; on request the 1080x1920
// software surface (or a window) and the real level screen (UI root, past the tutorial), and a collect
// flight on it. Everything goes again at the
// end. It measures and checks nothing itself.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

class LevelBenchGame {
public:
    struct Options {
        // mkdtemp template of the data folder.
        std::string dirTemplate = "/tmp/vt_bench_level_XXXXXX";
        // The 1080x1920 software surface (shut down again at the end).
        bool graphics = false;
        // With `graphics`: a window on the display ($DISPLAY) instead of the software surface.
        bool window = false;
        // The UI kit and root with a player past the tutorial, and level links that open the level screen
        // for real; without it no view opens at all.
        bool levelScreen = false;
    };

    explicit LevelBenchGame(const Options& options) : _graphics(options.graphics) {
        std::string tmpl = options.dirTemplate;
        dir = mkdtemp(tmpl.data());
        engine::AppConfig::Set("cdn.origin", "http://127.0.0.1:9");
        engine::Engine::Instance().Reset();
        engine::EngineOptions o;
        o.dataDir = dir;
        engine::Engine::Instance().Init(o);
        if (_graphics) {
            engine::Graphics::Options g;
            g.width = 1080;
            g.height = 1920;
            g.headless = !options.window;
            g.vsync = false;
            graphicsReady = engine::Graphics::Init(g);
        }
        engine::SceneManager::CreateScene("Bench");
        if (options.levelScreen) UIKit::Install();
        engine::GameObject::Create("App")->AddComponent<App>();
        PlayerData::Instance().InitData();
        if (options.levelScreen) {
            PlayerData::Instance().b_level = 1; // past the tutorial
            PlayerData::Instance().is_complete_new_user_tutorial = true;
        }
        LocalData::Instance().InitData();
        if (options.levelScreen) {
            CoroutineUtil::Instance();
            engine::TemplateLoader::Instantiate("Assets/VantorelleGame/Bundles/Prefab/UIRoot.prefab");
        }
        auto* root = engine::GameObject::Create("GameRoot");
        camera = engine::GameObject::Create("GameCamera", root->transform())->AddComponent<engine::Camera>();
        LevelLinks::Backend b;
        b.openSync = [](const std::string&, const UIArgs&) {};
        if (options.levelScreen) {
            // The level screen opens for real; the popups around it are not needed.
            b.tryShowInterAD = [](const std::string&) {};
        } else {
            b.openAsync = [](std::string, UIArgs) -> engine::Task<void> { co_return; };
            b.close = [](const std::string&) {};
        }
        LevelLinks::SetBackend(b);
    }
    ~LevelBenchGame() {
        LevelLinks::ResetBackend();
        RadaVevLevelController::DestroyInstance();
        engine::Engine::Instance().Reset();
        if (_graphics) engine::Graphics::Shutdown();
        std::filesystem::remove_all(dir);
    }
    LevelBenchGame(const LevelBenchGame&) = delete;
    LevelBenchGame& operator=(const LevelBenchGame&) = delete;

    // Runs frames until the task has completed, and gives its result.
    template <class T> static T Run(engine::Task<T>& task) {
        while (!task.IsCompleted())
            engine::Engine::Instance().RunFrame();
        return task.GetResult();
    }

    // Whether the build has made the first packaged level's bundle.
    static bool FirstPackagedLevelBuilt() {
        return std::filesystem::exists(std::string(VT_BINARY_DIR) +
                                       "/data/Android/l01_kitchen_normal.bundle");
    }

    // The first packaged level, all at once with 16 shown, loaded through the level controller.
    static bool LoadFirstPackagedLevel() {
        auto record = std::make_shared<MainDBItemConfig>();
        record->id = "l01_kitchen_normal";
        record->level_play_type = LevelPlayType::AllDisplay;
        record->level_type_param = "16";
        auto load = RadaVevLevelController::Instance().LoadTinyLevel(
            record, "Android/l01_kitchen_normal.bundle", true, false, false);
        return Run(load);
    }

    // The level screen, once it has opened (levelScreen).
    static RadaVevLevelView* View() { return App::UI() ? App::UI()->GetUI<RadaVevLevelView>() : nullptr; }
    static RadaVevLevelLogic* Logic() { return View() ? View()->LevelLogic() : nullptr; }
    // Runs frames until the level screen's enter transition is over; false if it never ends.
    static bool EnterLevelScreen() {
        for (int i = 0; i < 240 && !(Logic() && Logic()->IsEnterComplete()); ++i)
            engine::Engine::Instance().RunFrame();
        return Logic() && Logic()->IsEnterComplete();
    }
    // One found item on its way: the collect item from the screen's pool flies from the middle of the
    // map into the n-th cell of the list, with the explosion where the tap was.
    static void StartFlight(int n) {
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

    std::string dir;
    engine::Camera* camera = nullptr;
    bool graphicsReady = false;

private:
    bool _graphics;
};
