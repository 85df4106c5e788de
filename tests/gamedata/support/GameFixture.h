// A fresh headless engine with a temporary data folder, a running framework host (event bus and
// local storage), and clean game singletons. Restart() ends the "process" without a flush and
// starts again from what reached the disk, as a crash and a relaunch would.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "delivery/DownloadUtil.h"
#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "game/data/LocalData.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/PlayerData.h"
#include "game/data/RateData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/SettingData.h"
#include "game/data/TimeUtil.h"
#include "services/FirebaseUtil.h"
#include "services/sdk/Log.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vt_game_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        setenv("TZ", "UTC", 1);
        tzset();
        // 2025-03-09 12:00 UTC.
        TimeUtil::SetNowProvider([this] { return now; });
        StartEngine();
    }
    void TearDown() override {
        StopEngine();
        TimeUtil::SetNowProvider(nullptr);
        TimeUtil::CHEAT_TIME_OFFSET = 0;
        engine::AppConfig::Clear();
        Olvo::Log::SetLevel(Olvo::LogLevel::None);
        std::filesystem::remove_all(dataDir);
    }

    void StartEngine() {
        engine::Engine::Instance().Reset();
        engine::EngineOptions eo;
        eo.dataDir = dataDir;
        engine::Engine::Instance().Init(eo);
        engine::PrefsStore::Close();
        engine::Platform::ResetCache();
        engine::SceneManager::CreateScene("Test");
        auto* go = engine::GameObject::Create("App");
        host = go->AddComponent<App>();
        ResetGameState();
    }
    void StopEngine() {
        ResetGameState();
        DownloadUtil::Reset();
        engine::Engine::Instance().Reset();
        engine::PrefsStore::Close();
        engine::Platform::ResetCache();
        LogKit::SetLogger(nullptr);
    }
    static void ResetGameState() {
        MainLevelDBJsonConfig::DestroyInstance();
        PlayerData::DestroyInstance();
        LocalData::DestroyInstance();
        SettingData::DestroyInstance();
        RateData::DestroyInstance();
        MainDailyChestData::DestroyInstance();
        RemoteConfig::Reset();
        engine::RemoteConfigService::Instance().Reset();
        FirebaseUtil::ResetForTests();
    }
    // A crash and a relaunch: nothing unsaved survives; the stored file is read again.
    void Restart() {
        auto file = engine::PrefsStore::FilePath();
        engine::PrefsStore::Open(file); // unsaved values are lost before the host could flush them
        StopEngine();
        StartEngine();
        engine::PrefsStore::Open(file);
    }
    // The five records loaded in start-up order.
    static void LoadRecords() {
        PlayerData::Instance().InitData();
        LocalData::Instance().InitData();
        SettingData::Instance().InitData();
        RateData::Instance().InitData();
        MainDailyChestData::Instance().InitData();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Instance().RunFrame();
    }
    // The stored value exactly as the engine keeps it, under the player-scoped key.
    static std::string ScopedKey(const std::string& key) {
        return App::LocalStorage()->GetPlayerID() + "_" + key;
    }

    std::string dataDir;
    App* host = nullptr;
    int64_t now = 1741521600; // 2025-03-09 12:00:00 UTC
};
