// A fresh headless engine with a temporary data folder, a running framework host (event bus and
// local storage), and clean game singletons. Restart() ends the "process" without a flush and
// starts again from what reached the disk, as a crash and a relaunch would.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "delivery/DownloadUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PrefsStore.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "game/data/LocalData.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/PlayerData.h"
#include "game/data/RateData.h"
#include "game/data/SettingData.h"
#include "support/FreshEngine.h"
#include "support/GameClockFixture.h"

class GameFixture : public GameClockFixture {
protected:
    GameFixture() : GameClockFixture("/tmp/vt_game_XXXXXX") {}
    void SetUp() override {
        GameClockFixture::SetUp();
        if (HasFatalFailure()) return;
        StartEngine();
    }
    void TearDown() override {
        StopEngine();
        // Kits a test installed (the resource kit, the UI kit) go with it: the next test starts clean.
        App::RestoreKitRegistry(std::move(_kits));
        GameClockFixture::TearDown();
    }

    void StartEngine() {
        vt_test::StartEngineOn(dataDir);
        engine::SceneManager::CreateScene("Test");
        auto* go = engine::GameObject::Create("App");
        host = go->AddComponent<App>();
        ForgetGameRecords();
    }
    void StopEngine() {
        ForgetGameRecords();
        DownloadUtil::Reset();
        vt_test::StopEngine();
        LogKit::SetLogger(nullptr);
    }
    // The engine anew with frames of `step` seconds and an empty scene, without the host.
    void RestartEngineWithStep(double step) {
        StopEngine();
        engine::EngineOptions eo;
        eo.dataDir = dataDir;
        eo.fixedStep = step;
        engine::Engine::Instance().Init(eo);
        engine::SceneManager::CreateScene("Test");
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

    App* host = nullptr;

private:
    App::SavedKitRegistry _kits = App::SaveKitRegistry(); // as the process was before the test
};
