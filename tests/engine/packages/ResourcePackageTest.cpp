/*
 * Writes a small packaged folder into a temporary directory, opens it with ResourcePackage in
 * offline mode and reads an asset back. The fixture produces a scrambled bundle, a version file
 * and a manifest named after that version; the decryption service unscrambles the bundle when the
 * package loads it, and a provider makes its contents reachable through AssetDatabase. The
 * packagedDir setting must point at the folder before a package is initialised. The second test
 * goes through initialisations that have to fail.
 */
#include "engine/packages/ResourcePackage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/MemoryByteSource.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/AppConfig.h"
#include "engine/packages/IDecryptionServices.h"
#include "engine/packages/PackageAssetProvider.h"
#include "support/FreshEngine.h"

namespace {

// Scrambled files as the packaged ones are (head and tail under their own keys); the game's own
// scheme and keys live above the engine.
constexpr uint8_t kHeadKey = 0x5c, kTailKey = 0xc5;

struct HeadTailDecryption : engine::IDecryptionServices {
    // Returns null on failure and fills the error only if the caller passed a place for it. The
    // managed stream is set on success alone and gives the caller a share in the memory the bundle
    // was loaded from.
    std::shared_ptr<engine::AssetBundle>
    LoadAssetBundle(const engine::DecryptFileInfo& info,
                    std::shared_ptr<const engine::ByteSource>& managedStream,
                    std::string* error) const override {
        std::ifstream in(info.fileLoadPath, std::ios::binary);
        if (!in) {
            if (error) *error = "cannot read " + info.fileLoadPath;
            return nullptr;
        }
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Works on the whole file in memory, because the tail can only be found once the size is
        // known. The same call with the same keys scrambles the bundle in MakePackage, since
        // applying an XOR twice restores the bytes.
        engine::XorCipher::ApplyHeadTail(bytes.data(), bytes.size(), kHeadKey, kTailKey);
        auto stream = std::make_shared<engine::MemoryByteSource>(std::move(bytes));
        std::string message;
        auto bundle = engine::AssetBundle::LoadFromSource(stream, info.fileLoadPath, nullptr, &message);
        if (!bundle && error) *error = info.fileLoadPath + ": " + message;
        if (bundle) managedStream = stream;
        return bundle;
    }
    std::shared_ptr<engine::AssetBundleCreateRequest>
    LoadAssetBundleAsync(const engine::DecryptFileInfo& info,
                         std::shared_ptr<const engine::ByteSource>& managedStream) const override {
        // Does the work at once and returns a request that is already completed or failed, so
        // callers get the asynchronous interface without any waiting.
        auto request = std::make_shared<engine::AssetBundleCreateRequest>();
        std::string error;
        if (auto b = LoadAssetBundle(info, managedStream, &error))
            request->Complete(std::move(b));
        else
            request->Fail(error);
        return request;
    }
};

struct ResourcePackageTest : ::testing::Test {
    std::filesystem::path root;

    void SetUp() override {
        // The process id and the test's name keep runs in parallel processes apart. Any folder
        // left under the same path by an earlier run is removed before use.
        root = std::filesystem::temp_directory_path() /
               ("vt_packages_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        vt_test::StartEngineOn((root / "data").string());
    }
    void TearDown() override {
        // The engine stops before the directory it was started on is deleted.
        vt_test::StopEngine();
        engine::AppConfig::Clear();
        std::filesystem::remove_all(root);
    }
    static void WriteText(const std::filesystem::path& p, const std::string& s) {
        std::filesystem::create_directories(p.parent_path());
        // Binary mode and the string's stored length let this write bundle bytes unchanged,
        // including zeros and line-end characters.
        std::ofstream(p, std::ios::binary) << s;
    }
    static std::shared_ptr<HeadTailDecryption> Decryption() { return std::make_shared<HeadTailDecryption>(); }

    // The version goes into the version file, the manifest's text and the manifest's file name,
    // and all three have to agree for the package to open.
    void MakePackage(const std::string& version) {
        engine::BundleWriter w;
        std::string json = "{\"from\":\"bundle\"}";
        w.Add("Assets/VantorelleGame/Bundles/Configs/Packed.json", {json.begin(), json.end()});
        auto bytes = w.Finish();
        engine::XorCipher::ApplyHeadTail(bytes.data(), bytes.size(), kHeadKey, kTailKey);
        auto dir = root / "packaged/yoo/DefaultPackage";
        WriteText(dir / "DefaultPackage_configs.bundle", std::string(bytes.begin(), bytes.end()));
        WriteText(dir / "PackageManifest_DefaultPackage.version", version);
        WriteText(
            dir / ("PackageManifest_DefaultPackage_" + version + ".json"),
            R"({"package":"DefaultPackage","version":")" + version +
                R"(","bundles":[{"name":"DefaultPackage_configs.bundle","assets":["Assets/VantorelleGame/Bundles/Configs/Packed.json"]}]})");
    }
};

} // namespace

TEST_F(ResourcePackageTest, OfflinePackageServesBundleContentsThroughTheAssetResolver) {
    engine::AppConfig::Set("packagedDir", (root / "packaged").string());
    MakePackage("1.0.0");
    auto pkg = std::make_shared<engine::ResourcePackage>("DefaultPackage");
    ASSERT_EQ(pkg->InitializeOffline(Decryption()), engine::EOperationStatus::Succeed)
        << pkg->InitializeError();
    EXPECT_EQ(pkg->GetPackageVersion(), "1.0.0");
    auto provider = std::make_shared<engine::PackageAssetProvider>(pkg);
    engine::AssetDatabase::AddProvider(provider, true);
    auto text = engine::AssetDatabase::LoadText("Assets/VantorelleGame/Bundles/Configs/Packed.json");
    // Removed before the assertions, so a failed one cannot leave the provider registered for
    // later tests.
    engine::AssetDatabase::RemoveProvider(provider);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "{\"from\":\"bundle\"}");
    // Reading the text opened the package's one bundle, and it stays loaded until unused assets
    // are released.
    EXPECT_EQ(pkg->LoadedBundleCount(), 1u);
    pkg->UnloadUnusedAssets();
    EXPECT_EQ(pkg->LoadedBundleCount(), 0u);
    EXPECT_FALSE(pkg->Has("Assets/Other.json"));
}

TEST_F(ResourcePackageTest, InitialisationFailuresCarryAnError) {
    engine::AppConfig::Set("packagedDir", (root / "packaged").string());
    // Runs before MakePackage, so the folder holds no version file yet, and the error must say so.
    auto missing = std::make_shared<engine::ResourcePackage>("DefaultPackage");
    EXPECT_EQ(missing->InitializeOffline(Decryption()), engine::EOperationStatus::Failed);
    EXPECT_NE(missing->InitializeError().find("no packaged version file"), std::string::npos);
    // The version is used to build the manifest's file name, so one with path separators in it
    // must be refused. The package name is part of the path in the same way, which is why the one
    // below fails too.
    MakePackage("../../x");
    auto bad = std::make_shared<engine::ResourcePackage>("DefaultPackage");
    EXPECT_EQ(bad->InitializeOffline(Decryption()), engine::EOperationStatus::Failed);
    auto escape = std::make_shared<engine::ResourcePackage>("../DefaultPackage");
    EXPECT_EQ(escape->InitializeOffline(Decryption()), engine::EOperationStatus::Failed);
    EXPECT_EQ(engine::ResourcePackage("H").InitializeHost({}), engine::EOperationStatus::Failed);
}
