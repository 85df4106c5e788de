// A delivery fixture with the start-up pieces: a temporary packaged-files folder with its settings
// asset, a temporary content folder, and a framework host carrying only the resource kit and the
// launcher. Everything static (settings, packages, asset providers, the kit registry) is reset.
#pragma once
#include <nlohmann/json.hpp>

#include "delivery/DeliveryFixture.h"
#include "delivery/ProcedureLauncher.h"
#include "delivery/ResKit.h"
#include "delivery/StreamingAssetsHelper.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/packages/PackageManager.h"
#include "engine/platform/PrefsStore.h"
#include "framework/core/App.h"
#include "framework/settings/GameSettingData.h"
#include "framework/support/SettingsAsset.h"

struct StartUpFixture : DeliveryFixture {
    std::filesystem::path packaged, content;

    void SetUp() override {
        DeliveryFixture::SetUp();
        packaged = root / "packaged";
        content = root / "content";
        std::filesystem::create_directories(packaged);
        std::filesystem::create_directories(content);
        engine::PrefsStore::Close();
        engine::SceneManager::CreateScene("Test");
        ResetStatics();
    }
    void TearDown() override {
        engine::Engine::Instance().Reset(); // destroys the host, which destroys the kits
        engine::PrefsStore::Close();
        DeliveryFixture::TearDown();
        ResetStatics();
        engine::AssetDatabase::UseDefaultProviders();
        LogKit::SetLogger(nullptr);
        std::filesystem::remove_all(root);
    }
    static void ResetStatics() {
        App::ClearKitRegistry();
        GameSettingData::Reset();
        engine::PackageManager::Destroy();
        StreamingAssetsHelper::Reset();
    }
    // Serve packaged files and assets from the temporary folders instead of the build's.
    void UseTemporaryFolders() {
        engine::AppConfig::Set("packagedDir", packaged.string());
        engine::AppConfig::Set("assets.contentDir", content.string());
        engine::AssetDatabase::UseDefaultProviders();
    }
    // A settings asset whose default package "DefaultPackage" has the given play mode.
    void WriteSettings(int playMode, const std::string& packageName = "DefaultPackage") {
        WriteText(packaged / "Resources/GameSetting.json",
                  vt_test::SettingsAsset(playMode, packageName).dump());
    }
    void WriteAsset(const std::string& address, const std::string& text) {
        WriteText(content / address.substr(std::string("Assets/").size()), text);
    }
    // The host as the start-up scene makes it, with the resource kit and (optionally) the launcher.
    App* MakeHost(bool withLauncher = true) {
        ResKit::InstallIntoHost();
        if (withLauncher) ProcedureLauncher::InstallIntoHost();
        auto* go = engine::GameObject::Create("App");
        go->SetActive(false);
        App* app = go->AddComponent<App>();
        app->startUpAppName = "VantorelleGame";
        go->SetActive(true);
        return app;
    }
};
