/*
 * Tests a resource package directly, without the resource kit in front of it. A helper writes a
 * scrambled bundle, a version file and a manifest under the fixture's temporary root, and the
 * packaged folder setting points the package there before it initialises. One case follows an
 * asset from the bundle through a provider to the asset database and then unloads it; the other
 * collects ways in which initialisation must fail.
 */
#include "engine/packages/ResourcePackage.h"
#include "delivery/DeliveryFixture.h"
#include "delivery/HTXOR.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/packages/PackageAssetProvider.h"

struct ResourcePackageTest : DeliveryFixture {
    // Writes a one-asset offline package. The version appears in three places that must agree: the
    // version file, the manifest's file name and the manifest's own field.
    void MakePackage(const std::string& version) {
        engine::BundleWriter w;
        std::string json = "{\"from\":\"bundle\"}";
        w.Add("Assets/VantorelleGame/Bundles/Configs/Packed.json", {json.begin(), json.end()});
        auto bytes = w.Finish();
        // The same key pair that DecryptoHTXOR undoes during the offline load; it is applied to
        // the finished bundle, not to the JSON inside.
        EncryptoHTXOR::XORBytes(bytes, DecryptoHTXOR::HKEY(), DecryptoHTXOR::TKEY());
        auto dir = root / "packaged/yoo/DefaultPackage";
        WriteText(dir / "DefaultPackage_configs.bundle", std::string(bytes.begin(), bytes.end()));
        WriteText(dir / "PackageManifest_DefaultPackage.version", version);
        WriteText(
            dir / ("PackageManifest_DefaultPackage_" + version + ".json"),
            R"({"package":"DefaultPackage","version":")" + version +
                R"(","bundles":[{"name":"DefaultPackage_configs.bundle","assets":["Assets/VantorelleGame/Bundles/Configs/Packed.json"]}]})");
    }
};

TEST_F(ResourcePackageTest, OfflinePackageServesBundleContentsThroughTheAssetResolver) {
    engine::AppConfig::Set("packagedDir", (root / "packaged").string());
    MakePackage("1.0.0");
    auto pkg = std::make_shared<engine::ResourcePackage>("DefaultPackage");
    ASSERT_EQ(pkg->InitializeOffline(std::make_shared<DecryptoHTXOR>()), engine::EOperationStatus::Succeed)
        << pkg->InitializeError();
    EXPECT_EQ(pkg->GetPackageVersion(), "1.0.0");
    auto provider = std::make_shared<engine::PackageAssetProvider>(pkg);
    engine::AssetDatabase::AddProvider(provider, true);
    auto text = engine::AssetDatabase::LoadText("Assets/VantorelleGame/Bundles/Configs/Packed.json");
    // Taken out before the first assertion on the text: the database is static, and a failing
    // ASSERT would leave the test with the provider still registered.
    engine::AssetDatabase::RemoveProvider(provider);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "{\"from\":\"bundle\"}");
    // Reading the text leaves the bundle loaded although nothing uses it any more; it goes only
    // when the unload is asked for.
    EXPECT_EQ(pkg->LoadedBundleCount(), 1u);
    pkg->UnloadUnusedAssets();
    EXPECT_EQ(pkg->LoadedBundleCount(), 0u);
    EXPECT_FALSE(pkg->Has("Assets/Other.json"));
}

TEST_F(ResourcePackageTest, InitialisationFailuresCarryAnError) {
    engine::AppConfig::Set("packagedDir", (root / "packaged").string());
    // Has to run before MakePackage, while the folder still lacks a version file.
    auto missing = std::make_shared<engine::ResourcePackage>("DefaultPackage");
    EXPECT_EQ(missing->InitializeOffline(std::make_shared<DecryptoHTXOR>()),
              engine::EOperationStatus::Failed);
    EXPECT_NE(missing->InitializeError().find("no packaged version file"), std::string::npos);
    // The files are written this time, but a version containing path separators must still end in
    // failure. The package name below gets the same treatment.
    MakePackage("../../x");
    auto bad = std::make_shared<engine::ResourcePackage>("DefaultPackage");
    EXPECT_EQ(bad->InitializeOffline(std::make_shared<DecryptoHTXOR>()), engine::EOperationStatus::Failed);
    auto escape = std::make_shared<engine::ResourcePackage>("../DefaultPackage");
    EXPECT_EQ(escape->InitializeOffline(std::make_shared<DecryptoHTXOR>()), engine::EOperationStatus::Failed);
    EXPECT_EQ(engine::ResourcePackage("H").InitializeHost(), engine::EOperationStatus::Failed);
}
