/*
 * Tests the loading of the game settings asset, its validation, its package list, and the CDN
 * addresses that local storage can override. A test either reads the asset of the build or calls
 * UseTemporaryFolders and writes its own JSON before the first GameSettingData call. A
 * successfully loaded asset is shared process-wide state, so the fixture resets it around each
 * test and sets the App kit registry aside for the same time. Tests of parsing and package lists
 * call GameSetting::FromJson directly and need no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/settings/GameSettingData.h"
#include "framework/support/EngineFixture.h"
#include "framework/support/SettingsAsset.h"

using engine::EPlayMode;
using engine::LogCapture;

namespace {

// The settings asset read from a packaged-files folder of the test's own (or the build's), and a
// framework host with none of the other layers' kits for the stored CDN addresses.
struct GameSettingTest : EngineFixture {
    // Lies under dataDir, which the restart test reuses for its second engine start. SetUp only
    // computes the path; the folder appears once a test asks for it.
    std::filesystem::path packaged;
    App::SavedKitRegistry saved;

    // The base SetUp runs first because the path is built from dataDir. The registry has to be
    // saved before it is cleared, or TearDown would restore an empty one.
    void SetUp() override {
        EngineFixture::SetUp();
        packaged = std::filesystem::path(dataDir) / "packaged";
        saved = App::SaveKitRegistry();
        App::ClearKitRegistry();
        GameSettingData::Reset();
    }
    // The engine goes down before the settings are dropped and the kits put back. The saved
    // registry is moved out, which is fine because the fixture object serves one test.
    void TearDown() override {
        EngineFixture::TearDown();
        GameSettingData::Reset();
        App::RestoreKitRegistry(std::move(saved));
    }
    // Call this before the first read of the settings: once an asset is loaded it stays held, and
    // a later change of packagedDir would not show until Reset.
    void UseTemporaryFolders() {
        std::filesystem::create_directories(packaged);
        engine::AppConfig::Set("packagedDir", packaged.string());
    }
    // Binary mode keeps the bytes exactly as given on every platform. The stream is a temporary,
    // so the file is flushed and closed when the statement ends and can be read straight
    // afterwards.
    static void WriteText(const std::filesystem::path& p, const std::string& s) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << s;
    }
    // A settings asset whose default package "DefaultPackage" has the given play mode.
    void WriteSettings(int playMode) {
        WriteText(packaged / "Resources/GameSetting.json", vt_test::SettingsAsset(playMode).dump());
    }
    // App is a component, so it needs a GameObject to live on. App::LocalStorage is used only
    // after this call.
    static App* MakeHost() {
        auto* go = engine::GameObject::Create("App");
        return go->AddComponent<App>();
    }
};

} // namespace

// The asset the build ships: content/VantorelleGame/Settings/GameSetting.json copied into the
// packaged files' Resources folder.
TEST_F(GameSettingTest, TheShippedAssetIsReadFromThePackagedResourcesByName) {
    GameSetting* s = GameSettingData::Setting();
    ASSERT_NE(s, nullptr) << GameSettingData::AssetPath();
    EXPECT_EQ(GameSettingData::AssetPath(), std::string(VT_BINARY_DIR) + "/data/Resources/GameSetting.json");
    EXPECT_EQ(s->defaultPackageName, "DefaultPackage");
    BuiltinPackageElement* e = s->GetDefaultPackageElement();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->playMode, EPlayMode::OfflinePlayMode);
    EXPECT_FALSE(e->yooVersion.empty());
    EXPECT_TRUE(s->platformSetting.keyStorePass.empty());
    EXPECT_TRUE(s->platformSetting.keyaliasPass.empty());
    EXPECT_TRUE(s->platformSetting.keyStoreFilePath.empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // address begins with https.
    EXPECT_EQ(s->cdnUrl.rfind("https://", 0), 0u);
    // A missing gateway address becomes an empty string here, which fails the comparison instead
    // of throwing.
    EXPECT_EQ(GameSettingData::GetGatewayUrl().value_or(""), s->hostUrl + "/idle/gateway");
    EXPECT_EQ(GameSettingData::Setting(), s) << "held for the process";
}

TEST_F(GameSettingTest, AMissingAssetIsLoggedAndLookedForAgainOnTheNextRead) {
    UseTemporaryFolders();
    LogCapture log;
    EXPECT_EQ(GameSettingData::Setting(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "需要在Resources创建GameSetting文件"));
    EXPECT_EQ(GameSettingData::GetHost(), "");
    // There is no Reset between the failed read and this write, so the success below shows that a
    // failed load is not remembered.
    WriteSettings(0);
    ASSERT_NE(GameSettingData::Setting(), nullptr);
    EXPECT_EQ(GameSettingData::GetHost(), "https://api.test");
}

TEST_F(GameSettingTest, DocumentsThatAreNotSettingsAssetsAreRefusedWithTheReason) {
    // Each document is valid JSON with one value of the wrong type. The reason is a fragment that
    // must occur somewhere in the error text, not the whole message.
    struct Case {
        const char* doc;
        const char* reason;
    } cases[] = {
        {"[1,2]", "not an object"},
        {R"({"hostUrl": 5})", "\"hostUrl\" is not a string"},
        {R"({"builtinPackageList": {}})", "\"builtinPackageList\" is not an array"},
        {R"({"builtinPackageList": [{"packageName": "P", "playMode": "1"}]})",
         "\"playMode\" is not a whole number"},
        {R"({"platformSetting": {"keyStorePass": 1}})", "platformSetting"},
        {R"({"appInfo": []})", "\"appInfo\" is not an object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(GameSetting::FromJson(nlohmann::json::parse(c.doc), &error), nullptr) << c.doc;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.doc << " -> " << error;
    }
    UseTemporaryFolders();
    // Malformed text goes through the file because nlohmann's parse, as called above, would throw
    // before FromJson was reached.
    WriteText(packaged / "Resources/GameSetting.json", "{not json");
    LogCapture log;
    EXPECT_EQ(GameSettingData::Setting(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a settings asset"));
}

TEST_F(GameSettingTest, PackageElementsAreFoundAndUpdatedByTheirFirstOccurrence) {
    // Main appears twice with different values, so the generation tells which element a lookup or
    // an update reached: "a" for the first, "b" for the second.
    auto s = GameSetting::FromJson(nlohmann::json::parse(R"({
        "defaultPackageName": "Main",
        "builtinPackageList": [
            {"packageName": "Main", "playMode": 1, "generation": "a", "yooVersion": "1"},
            {"packageName": "Main", "playMode": 0, "generation": "b", "yooVersion": "2"},
            {"packageName": "Extra", "playMode": 2, "generation": "c", "yooVersion": "3"}]})"));
    ASSERT_NE(s, nullptr);
    // Compares pointers: an empty name falls back to defaultPackageName and yields the very same
    // element, not an equal copy.
    EXPECT_EQ(s->GetDefaultPackageElement(""), s->GetDefaultPackageElement("Main"));
    EXPECT_EQ(s->GetDefaultPackageElement()->generation, "a");
    EXPECT_EQ(s->GetDefaultPackageElement("Extra")->playMode, EPlayMode::HostPlayMode);
    {
        // The capture lives only in this block, around the one lookup that should miss. A miss
        // returns null and is logged at the ordinary level, not as an error.
        LogCapture log;
        EXPECT_EQ(s->GetDefaultPackageElement("main"), nullptr) << "names compare exactly";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Log, "不存在该包名 :main"));
    }
    EXPECT_TRUE(s->HasDefaultPlayMode("Extra"));
    EXPECT_FALSE(s->HasDefaultPlayMode("Other"));

    s->SetDefaultPackagePlayMode("Main", EPlayMode::HostPlayMode, "g2", "9");
    EXPECT_EQ(s->builtinPackageList[0].generation, "g2");
    EXPECT_EQ(s->builtinPackageList[0].playMode, EPlayMode::HostPlayMode);
    EXPECT_EQ(s->builtinPackageList[0].yooVersion, "9");
    EXPECT_EQ(s->builtinPackageList[1].generation, "b") << "the second element keeps its values";
    // An unknown name is appended rather than ignored, so the three parsed elements become four
    // and the new one is last.
    s->SetDefaultPackagePlayMode("New", EPlayMode::OfflinePlayMode, "n", "1");
    ASSERT_EQ(s->builtinPackageList.size(), 4u);
    EXPECT_EQ(s->builtinPackageList.back().packageName, "New");
    s->ClearDefaultPlayMode();
    EXPECT_TRUE(s->builtinPackageList.empty());
    // Two round trips are compared as JSON, here with an empty package list, so writing and
    // reading back must lose nothing.
    EXPECT_EQ(GameSetting::FromJson(s->ToJson())->ToJson(), s->ToJson());
}

TEST_F(GameSettingTest, StoredCdnAddressesWinOverTheAssetAlsoInALaterProcess) {
    UseTemporaryFolders();
    WriteSettings(0);
    MakeHost();
    GameSetting* s = GameSettingData::Setting();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCdnUrl(), "https://cdn.test");
    EXPECT_EQ(s->GetCdnUrlFallback(), "https://fallback.test");
    // The setter changes both the asset in memory and the stored value, as the next two checks
    // show.
    s->SetCdnUrl("https://cdn2.test");
    s->SetCdnUrlFallback("https://fallback2.test");
    EXPECT_EQ(s->cdnUrl, "https://cdn2.test");
    EXPECT_EQ(App::LocalStorage()->GetData(Define::LocalStorage::STORAGE_CDN, std::string()),
              "https://cdn2.test");
    // Writes the stored addresses out before the engine stops, so that the second start on the
    // same dataDir can load them.
    ASSERT_TRUE(App::LocalStorage()->Save());

    // A later process: the asset is read afresh, the stored addresses still win.
    vt_test::StopEngine();
    vt_test::StartEngineOn(dataDir);
    engine::SceneManager::CreateScene("Again");
    // Without this the held object would be returned again, with its cdnUrl already changed by the
    // setter, and the check for the asset's own address would fail.
    GameSettingData::Reset();
    MakeHost();
    GameSetting* again = GameSettingData::Setting();
    ASSERT_NE(again, nullptr);
    // The field shows what the file says, while the getter below prefers the stored address.
    EXPECT_EQ(again->cdnUrl, "https://cdn.test");
    EXPECT_EQ(again->GetCdnUrl(), "https://cdn2.test");
    EXPECT_EQ(again->GetCdnUrlFallback(), "https://fallback2.test");
}

// The asset itself loads although hostUrl is its sole key, so the other fields are optional. The
// gateway address is then absent altogether, rather than a bare path without a host.
TEST_F(GameSettingTest, AnEmptyHostGivesNoGatewayAddress) {
    UseTemporaryFolders();
    WriteText(packaged / "Resources/GameSetting.json", R"({"hostUrl": ""})");
    ASSERT_NE(GameSettingData::Setting(), nullptr);
    EXPECT_FALSE(GameSettingData::GetGatewayUrl().has_value());
}
