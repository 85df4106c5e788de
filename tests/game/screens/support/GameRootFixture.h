// The game as it starts: the framework host, a small headless drawing surface of the phone's shape,
// the real game root template (its Root starts the game when it starts) and the shipped catalogue
// and packaged levels of the build. The stored progress can be set before the root starts.
#pragma once
#include <string>

#include "delivery/AssetBundleMgr.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/UIUtils.h"
#include "game/level/LevelLinks.h"
#include "game/level/RadaVevLevelController.h"
#include "game/screens/root/Root.h"
#include "game/screens/root/SplashView.h"
#include "game/screens/support/ScreensFixture.h"
#include "game/services/OlvoSDKService.h"
#include "support/RealTimeWait.h"

class GameRootFixture : public GameFixture {
protected:
    static constexpr const char* RootAddress = "Assets/VantorelleGame/Bundles/Root/Root.prefab";

    void SetUp() override {
        GameFixture::SetUp();
        // Downloads go nowhere unless a test serves them.
        engine::AppConfig::Set("cdn.origin", "http://127.0.0.1:9");
        engine::Graphics::Options g;
        g.width = screenWidth;
        g.height = screenHeight;
        ASSERT_TRUE(engine::Graphics::Init(g));
        UIUtils::ResetCache();
        _sink = engine::Debug::AddSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Log) errors.push_back(line);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveSink(_sink);
        if (RadaVevLevelController::HasInstance()) {
            auto unload = RadaVevLevelController::Instance().UnloadLevel(true);
            Frames(3);
        }
        RadaVevLevelController::DestroyInstance();
        LevelLinks::ResetBackend();
        OlvoSDKService::DestroyInstance();
        Root::SROptionsCheatInit = nullptr;
        AssetBundleMgr::ReportException = nullptr;
        GameFixture::TearDown();
        engine::RenderTexture::ClearPool();
        engine::Graphics::Shutdown();
        UIUtils::ResetCache();
    }

    // Progress as a returning player left it (stored, not loaded: the root loads it).
    void StoreProgress(int level, bool tutorialDone) {
        auto* storage = App::LocalStorage();
        storage->SetData(GameConst::StorageKey_Player_BLevel, level);
        storage->SetData(GameConst::StorageKey_Player_New_User_Tutorial, tutorialDone);
        storage->Save();
    }
    engine::GameObject* StartRoot() {
        root = engine::TemplateLoader::Instantiate(RootAddress);
        return root;
    }
    // Steps until `done` holds or `frames` have passed.
    template <class F> static bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Steps until `done` holds, for waits on the loopback server or a worker on the disk: the
    // ceiling is wall time, which a loaded machine does not shorten as it does a count of frames.
    template <class F> static bool StepUntilServed(F done, double seconds = vt_test::OutsideWaitSeconds) {
        return vt_test::StepUntilInTime([] { Frames(1); }, done, seconds);
    }
    static bool SplashGone() {
        for (engine::Scene* s : engine::SceneManager::AllScenes())
            for (engine::GameObject* r : s->GetRootGameObjects())
                for (SplashView* v : r->GetComponentsInChildren<SplashView>(true))
                    if (!v->IsDestroyPending()) return false;
        return true;
    }

    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    engine::GameObject* root = nullptr;
    std::vector<std::string> errors;
    // The drawing surface: small, of the phone's shape, so software drawing stays fast.
    int screenWidth = 216;
    int screenHeight = 384;

private:
    int _sink = 0;
};
