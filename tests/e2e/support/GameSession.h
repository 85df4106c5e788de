// The whole game as the executable starts it, in this process: the framework host in a start-up
// scene, the launcher procedure, the game procedure and the shipped game root, with a headless drawing
// surface of the phone's shape, a fixed frame step, seed and game clock, and a data folder of its own.
// Launch, step frames, tap named widgets ("ui:<View>/<path>", as scripts do), then Close (the player
// closing the app: pause, quit, flush) and Launch again on the same data folder.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "delivery/DownloadUtil.h"
#include "delivery/ProcedureLauncher.h"
#include "delivery/ResKit.h"
#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "framework/core/App.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/LocalData.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/PlayerData.h"
#include "game/data/RandomUtil.h"
#include "game/data/RateData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/SettingData.h"
#include "game/data/TimeUtil.h"
#include "game/data/UIUtils.h"
#include "game/level/InteractionItem.h"
#include "game/level/LevelLinks.h"
#include "game/level/PlayerGameModel.h"
#include "game/level/RadaVevLevelController.h"
#include "game/level/prompts/LevelPromptsView.h"
#include "game/level/screen/RadaVevLevelLogic.h"
#include "game/level/screen/RadaVevLevelView.h"
#include "game/level/tutorial/TutorialView.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/root/SplashView.h"
#include "game/screens/success/LevelSuccessView.h"
#include "game/services/FirebaseUtil.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/Log.h"
#include "support/FreshEngine.h"
#include "support/GameClockFixture.h"
#include "support/RealTimeWait.h"

class GameSession : public GameClockFixture {
protected:
    GameSession() : GameClockFixture("/tmp/vt_e2e_XXXXXX") {}
    void SetUp() override {
        GameClockFixture::SetUp();
        if (HasFatalFailure()) return;
        // Downloads go nowhere unless a test serves them.
        engine::AppConfig::Set("cdn.origin", "http://127.0.0.1:9");
    }
    void TearDown() override {
        if (_running) Close();
        GameClockFixture::TearDown();
    }

    // Starts the game on the data folder, as the executable's main does, and runs its first frame.
    void Launch() {
        ASSERT_FALSE(_running);
        engine::Engine& e = engine::Engine::Instance();
        e.Reset();
        engine::EngineOptions eo;
        eo.headless = true;
        eo.fixedStep = 1.0 / 60.0;
        eo.dataDir = dataDir;
        eo.seed = seed;
        eo.hasSeed = true;
        e.Init(eo);
        RandomUtil::Reset(); // seeded from the fixed seed on its first pick, whatever ran before
        engine::PrefsStore::Close();
        engine::Platform::ResetCache();
        UIUtils::ResetCache();
        engine::Graphics::Options g;
        g.width = screenWidth;
        g.height = screenHeight;
        ASSERT_TRUE(engine::Graphics::Init(g));
        engine::RenderSystem::EnsureInstalled();
        engine::Input::EnsureInstalled();
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::AddSource(input);
        _sink = engine::Debug::AddSink([this](engine::LogLevel level, const std::string& line) {
            log.push_back(line);
            if (level == engine::LogLevel::Exception) exceptions.push_back(line);
        });
        // The start-up procedure and kits are process-wide: what this run installs is put back as it
        // was when the run ends, so a later test's host in this process does not run the launcher.
        _savedRegistry = App::SaveKitRegistry();
        ResKit::InstallIntoHost();
        ProcedureLauncher::InstallIntoHost();
        engine::SceneManager::CreateScene("Launch");
        engine::GameObject* go = engine::GameObject::Create("App");
        go->SetActive(false);
        go->AddComponent<App>()->startUpAppName = "VantorelleGame";
        go->SetActive(true);
        _running = true;
        ++launches;
        Frames(1);
    }
    // The player closes the app: pause, quit notices and flushes, every scene gone.
    void Close() {
        ASSERT_TRUE(_running);
        engine::Engine::Instance().Shutdown();
        _running = false;
        ForgetProcess();
    }
    // Killed without a chance to flush: only what the game itself saved survives.
    void Kill() {
        ASSERT_TRUE(_running);
        auto file = engine::PrefsStore::FilePath();
        engine::PrefsStore::Open(file); // drops what was set but not saved
        _running = false;
        ForgetProcess();
    }
    void Restart() {
        Close();
        Launch();
    }

    // Progress left by earlier runs, written to the data folder before the game starts.
    struct Progress {
        int level = 0;
        bool tutorialDone = false;
        int coins = -1;     // -1: the record's default
        int chestIndex = 0; // today's chest task
        int chestCount = 0; // levels passed towards it
    };
    void StoreProgress(const Progress& p) {
        ASSERT_FALSE(_running);
        engine::Engine::Instance().Reset();
        engine::EngineOptions eo;
        eo.dataDir = dataDir;
        engine::Engine::Instance().Init(eo);
        engine::PrefsStore::Close();
        {
            LocalStorageKit storage;
            storage.SetData(GameConst::StorageKey_Player_BLevel, p.level);
            storage.SetData(GameConst::StorageKey_Player_New_User_Tutorial, p.tutorialDone);
            if (p.coins >= 0) storage.SetData(GameConst::StorageKey_Player_Coin, p.coins);
            if (p.chestCount > 0 || p.chestIndex > 0) {
                storage.SetData(GameConst::StorageKey_MainChest_Time, MainDailyChestData::GetMonthDayTime());
                storage.SetData(GameConst::StorageKey_MainChest_TaskIndex, p.chestIndex);
                storage.SetData(GameConst::StorageKey_MainChest_PassLevelCount, p.chestCount);
            }
            ASSERT_TRUE(storage.Save());
        }
        vt_test::StopEngine();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Instance().RunFrame();
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // Steps until `done` holds or `frames` have passed.
    template <class F> static bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Steps until `done` holds, for waits on a loopback server or a worker on the disk: the ceiling
    // is wall time, which a loaded machine does not shorten as it does a count of frames.
    template <class F> static bool StepUntilServed(F done, double seconds = vt_test::OutsideWaitSeconds) {
        return vt_test::StepUntilInTime([] { Frames(1); }, done, seconds);
    }

    // A finger on a script target ("ui:HomeView/root/safe/rect_top/btn_setting", "screen:x,y"...): down on
    // the next frame, up on the one after; the frames run until the finger is up. False (reported)
    // when the target does not resolve.
    bool Tap(const std::string& target) {
        engine::Vec2 p;
        std::string error;
        if (!engine::ScriptTargets::Resolve(target, p, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        input->Tap(engine::Time::frameCount + 1, p);
        RunQueuedInput();
        return true;
    }
    bool CanTap(const std::string& target) const {
        engine::Vec2 p;
        std::string error;
        return engine::ScriptTargets::Resolve(target, p, error);
    }
    void Back() {
        input->Key(engine::Time::frameCount + 1, engine::KeyCode::Escape);
        RunQueuedInput();
    }
    // Runs frames until every queued touch and key has been reported (and handled in that frame).
    void RunQueuedInput() {
        for (int i = 0; i < 10 && !input->Empty(); ++i)
            Frames(1);
    }

    // The view is open and shown (kept views may be hidden). View<T>() also waits for its start step.
    static bool Shown(const std::string& viewName) {
        UIKit* kit = App::UI();
        if (!kit) return false;
        for (auto type : kit->Stack())
            if (UIBase* v = kit->GetUI(type); v && viewName == v->TypeName())
                return v->gameObject()->activeInHierarchy();
        return false;
    }
    template <class T> static T* View() {
        UIKit* kit = App::UI();
        T* v = kit ? kit->GetUI<T>() : nullptr;
        return v && v->gameObject()->activeInHierarchy() && v->HasStarted() ? v : nullptr;
    }
    // The home screen shown, past its start step, and its main page.
    static HomeView* Home() {
        HomeView* home = View<HomeView>();
        MainLogicFragmentView* page = home ? home->MainFragment() : nullptr;
        return page && page->ParentView() ? home : nullptr;
    }
    static MainLogicFragmentView* HomePage() {
        HomeView* home = Home();
        return home ? home->MainFragment() : nullptr;
    }
    static bool HomeWithPreview() {
        MainLogicFragmentView* page = HomePage();
        return page && page->_scenePreviewWidget->IsPreviewSuccess();
    }
    // The splash of the game root, looked up (asking SplashView::Instance() before the root exists
    // would make a bare one).
    static SplashView* FindSplash() {
        for (engine::Scene* s : engine::SceneManager::AllScenes())
            for (engine::GameObject* r : s->GetRootGameObjects())
                for (SplashView* v : r->GetComponentsInChildren<SplashView>(true))
                    if (!v->IsDestroyPending()) return v;
        return nullptr;
    }
    static bool SplashGone() { return FindSplash() == nullptr; }
    static constexpr const char* PlayButton = "ui:HomeView/root/safe/scr_center/content/main_page/btn_play";
    static constexpr const char* SettingsButton = "ui:HomeView/root/safe/rect_top/btn_setting";

    // --- A level, played as a player plays it ---
    static RadaVevLevelView* LevelScreen() { return View<RadaVevLevelView>(); }
    // The level screen is up and its entrance has ended: the map takes taps.
    static bool LevelPlaying() {
        RadaVevLevelView* v = LevelScreen();
        return v && v->LevelLogic() && v->LevelLogic()->IsEnterComplete();
    }
    static std::string PlayingLevelId() {
        return LevelPlaying() ? RadaVevLevelController::Instance().LevelId() : std::string();
    }
    // Where the instance's collider shows on the screen through the level camera (engine pixels).
    static std::optional<engine::Vec2> ScreenOf(Map::InteractionItem* item) {
        engine::Camera* cam = engine::ScriptTargets::WorldCamera();
        if (!item || !cam) return std::nullopt;
        for (engine::Collider2D* c : item->gameObject()->GetComponents<engine::Collider2D>())
            if (c->enabled()) {
                engine::Vec2 centre = c->WorldCenter();
                engine::Vec3 s = cam->WorldToScreenPoint({centre.x, centre.y, c->WorldZ()});
                return engine::Vec2{s.x, s.y};
            }
        return std::nullopt;
    }
    // The part of the screen where a tap reaches the map: below the top bar, above the bottom panel.
    static engine::Rect MapArea() {
        const float w = static_cast<float>(engine::Graphics::ScreenWidth());
        const float h = static_cast<float>(engine::Graphics::ScreenHeight());
        RadaVevLevelView* v = LevelScreen();
        const float bottom = h * ((v ? v->BottomUIHeightRatio() : 0.3f) + 0.05f);
        const float top = h * 0.85f;
        return {w * 0.1f, bottom, w * 0.8f, top - bottom};
    }
    // Drags the map (strokes that stay on the screen) until the instance lies in the map area.
    void BringIntoView(Map::InteractionItem* item) {
        for (int stroke = 0; stroke < 6; ++stroke) {
            auto p = ScreenOf(item);
            const engine::Rect area = MapArea();
            if (!p || area.Contains(*p)) return;
            const engine::Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
            engine::Vec2 move = centre - *p;
            const float limit = area.height / 2;
            move.x = std::clamp(move.x, -limit, limit);
            move.y = std::clamp(move.y, -limit, limit);
            input->Drag(engine::Time::frameCount + 1, centre - move * 0.5f, centre + move * 0.5f, 12);
            RunQueuedInput();
            Frames(3);
        }
    }
    // Taps the next treasure the level asks for where it shows (the map dragged to it first).
    bool FindNextTreasure() {
        auto model = RadaVevLevelController::Instance().Model();
        Map::InteractionItem* item = model ? model->GetHintTreasure() : nullptr;
        if (!item) return false;
        BringIntoView(item);
        auto p = ScreenOf(item);
        if (!p) return false;
        input->Tap(engine::Time::frameCount + 1, *p);
        RunQueuedInput();
        Frames(2);
        return true;
    }
    // Does what the first-level tutorial's step asks for: the shown treasure once the camera is there,
    // the list guide's button, one pinch.
    void AnswerTutorial(TutorialView* tutorial) {
        switch (tutorial->CurrentStep()) {
        case TutorialView::Step::Find: {
            Seconds(1.5f); // the camera's flight to the treasure
            RadaVevLevelLogic* logic = LevelScreen() ? LevelScreen()->LevelLogic() : nullptr;
            Map::InteractionItem* item = logic ? logic->TutorialTreasure() : nullptr;
            if (auto p = ScreenOf(item)) {
                input->Tap(engine::Time::frameCount + 1, *p);
                RunQueuedInput();
            }
            Frames(10);
            break;
        }
        case TutorialView::Step::TreasureList:
            Tap("ui:TutorialView/root/collect_ui_guide/btn_ok");
            Frames(10);
            break;
        case TutorialView::Step::Zoom: {
            const engine::Rect area = MapArea();
            input->Pinch(engine::Time::frameCount + 1, {area.x + area.width / 2, area.y + area.height / 2},
                         1.3f, 10);
            RunQueuedInput();
            Frames(10);
            break;
        }
        default:
            Frames(1);
        }
    }
    // Plays the open level to its win: every treasure found, the tutorial answered on the way. True
    // once the level-success screen is up.
    bool WinLevel() {
        if (!StepUntil(LevelPlaying, 600)) return false;
        for (int step = 0; step < 400; ++step) {
            if (View<LevelSuccessView>()) return true;
            auto model = RadaVevLevelController::Instance().Model();
            if (!model || model->IsAllFound()) {
                Frames(1);
                continue;
            }
            if (View<LevelPromptsView>()) { // a theme or reward level opens under its prompt popup
                Tap("ui:LevelPromptsView/root/panel/btn_play");
                Frames(1);
            } else if (TutorialView* t = View<TutorialView>(); t &&
                                                               t->CurrentStep() != TutorialView::Step::Done &&
                                                               t->CurrentStep() != TutorialView::Step::None)
                AnswerTutorial(t);
            else if (!FindNextTreasure())
                Frames(1);
        }
        return View<LevelSuccessView>() != nullptr;
    }

    bool Logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    uint64_t seed = 20250309;
    // The drawing surface: a quarter of the design resolution on each side.
    int screenWidth = 270;
    int screenHeight = 480;
    std::shared_ptr<engine::ScriptedInputSource> input;
    std::vector<std::string> log, exceptions;
    int launches = 0;

private:
    // What a process end takes with it: the engine, the device, and every process-wide object.
    void ForgetProcess() {
        engine::Debug::RemoveSink(_sink);
        if (RadaVevLevelController::HasInstance()) RadaVevLevelController::DestroyInstance();
        LevelLinks::ResetBackend();
        OlvoSDKService::DestroyInstance();
        ForgetGameRecords();
        DownloadUtil::Reset();
        engine::Input::Reset();
        input.reset();
        engine::Engine::Instance().Reset();
        engine::RenderTexture::ClearPool();
        engine::Graphics::Shutdown();
        engine::PrefsStore::Close();
        engine::Platform::ResetCache();
        UIUtils::ResetCache();
        LogKit::SetLogger(nullptr);
        if (_savedRegistry) App::RestoreKitRegistry(std::move(*_savedRegistry));
        _savedRegistry.reset();
    }
    bool _running = false;
    std::optional<App::SavedKitRegistry> _savedRegistry;
    int _sink = 0;
};
