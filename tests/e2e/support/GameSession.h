// The whole game as the executable starts it, in this process: the framework host in a start-up
// scene, the launcher procedure, the game procedure and the shipped game root, with a headless drawing
// surface of the phone's shape, a fixed frame step, seed and game clock, and a data folder of its own.
// Launch, step frames, tap named widgets ("ui:<View>/<path>", as scripts do), then Close (the player
// closing the app: pause, quit, flush) and Launch again on the same data folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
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
#include "game/data/RateData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/SettingData.h"
#include "game/data/TimeUtil.h"
#include "game/data/UIUtils.h"
#include "game/level/LevelLinks.h"
#include "game/level/RadaVevLevelController.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/root/SplashView.h"
#include "services/FirebaseUtil.h"
#include "services/OlvoSDKService.h"
#include "services/sdk/Log.h"

class GameSession : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vt_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        setenv("TZ", "UTC", 1);
        tzset();
        TimeUtil::SetNowProvider([this] { return now; });
        // Downloads go nowhere unless a test serves them.
        engine::AppConfig::Set("cdn.origin", "http://127.0.0.1:9");
    }
    void TearDown() override {
        if (_running) Close();
        TimeUtil::SetNowProvider(nullptr);
        TimeUtil::CHEAT_TIME_OFFSET = 0;
        engine::AppConfig::Clear();
        Olvo::Log::SetLevel(Olvo::LogLevel::None);
        std::filesystem::remove_all(dataDir);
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
        engine::Engine::Instance().Reset();
        engine::PrefsStore::Close();
        engine::Platform::ResetCache();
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
    // Steps with a little real time per frame, for waits on a loopback server.
    template <class F> static bool StepUntilServed(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
            usleep(2000);
        }
        return done();
    }

    // A finger on a script target ("ui:HomeView/root/rect_top/btn_setting", "screen:x,y"...): down on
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
    static constexpr const char* PlayButton = "ui:HomeView/root/scr_center/content/main_page/btn_play";
    static constexpr const char* SettingsButton = "ui:HomeView/root/rect_top/btn_setting";

    bool Logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string dataDir;
    int64_t now = 1741521600; // 2025-03-09 12:00:00 UTC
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
        MainLevelDBJsonConfig::DestroyInstance();
        PlayerData::DestroyInstance();
        LocalData::DestroyInstance();
        SettingData::DestroyInstance();
        RateData::DestroyInstance();
        MainDailyChestData::DestroyInstance();
        RemoteConfig::Reset();
        engine::RemoteConfigService::Instance().Reset();
        FirebaseUtil::ResetForTests();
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
    }
    bool _running = false;
    int _sink = 0;
};
