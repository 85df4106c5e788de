/*
 * Checks three helpers around resource packages: the remote addresses of package files, the XOR
 * scrambling of bundles and the query whether a file ships with the build. One bundle is followed
 * all the way through being written, encrypted, stored and loaded again. The packaged-file query
 * depends on static state, the manifest held by StreamingAssetsHelper and the CompareFileCRC
 * switch, which has to be put back after use.
 */
#include "delivery/DeliveryFixture.h"
#include "delivery/HTXOR.h"
#include "delivery/RemoteServices.h"
#include "delivery/StreamingAssetsHelper.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/Debug.h"

TEST(RemoteServices, MainAndFallbackAddresses) {
    RemoteServices r("https://cdn.example", "https://fallback.example/v0/b/app/o", "g7", "DefaultPackage");
    EXPECT_EQ(r.GetRemoteMainURL("PackageManifest_DefaultPackage.version"),
              "https://cdn.example/Bundles/Android/DefaultPackage/"
              "PackageManifest_DefaultPackage.version?generation=g7");
    // The bundle gets no generation parameter, unlike the version file above.
    EXPECT_EQ(r.GetRemoteMainURL("DefaultPackage_ui.bundle"),
              "https://cdn.example/Bundles/Android/DefaultPackage/DefaultPackage_ui.bundle");
    // The fallback address carries the whole object path as one escaped segment, each slash turned
    // into %2F, and has no generation.
    EXPECT_EQ(r.GetRemoteFallbackURL("PackageManifest_DefaultPackage.version"),
              "https://fallback.example/v0/b/app/o/"
              "Bundles%2FAndroid%2FDefaultPackage%2FPackageManifest_DefaultPackage.version?alt=media");
    r.SetGeneration("a&b=c");
    EXPECT_EQ(r.GetGeneration(), "a&b=c");
    // A generation from remote data cannot add query parameters.
    EXPECT_EQ(r.GetRemoteMainURL("x.version"),
              "https://cdn.example/Bundles/Android/DefaultPackage/x.version?generation=a%26b%3Dc");
    EXPECT_EQ(RemoteServices::EscapeDataString("a b/~._-Z9"), "a%20b%2F~._-Z9");
}

struct PackageServicesTest : DeliveryFixture {};

TEST_F(PackageServicesTest, HeadTailRoundTripAndBundleLoad) {
    std::vector<uint8_t> ten(10, 0);
    DecryptoHTXOR::XORBytes(ten, 0x3C, 0xA7);
    // XOR with zero yields the key itself, so the zero bytes make the layout visible: the first
    // two take the head key, the other eight the tail key.
    EXPECT_EQ(ten, (std::vector<uint8_t>{0x3C, 0x3C, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7}));
    std::vector<uint8_t> three(3, 0);
    EncryptoHTXOR::XORBytes(three, 0x3C, 0xA7);
    // Three bytes get no head part; the tail key covers them all.
    EXPECT_EQ(three, (std::vector<uint8_t>(3, 0xA7)));

    engine::BundleWriter w;
    w.Add("Assets/VantorelleGame/Bundles/Root/Root.prefab", {'{', '}'});
    auto plain = w.Finish();
    WriteText(root / "plain.bundle", std::string(plain.begin(), plain.end()));
    auto scrambled = EncryptoHTXOR::Encrypt((root / "plain.bundle").string(), DecryptoHTXOR::HKEY(),
                                            DecryptoHTXOR::TKEY());
    // XOR replaces byte for byte, so the length must not change.
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_NE(scrambled, plain);
    WriteText(root / "stored.bundle", std::string(scrambled.begin(), scrambled.end()));
    engine::LogCapture log;
    auto b = DecryptoHTXOR().LoadAssetBundle((root / "stored.bundle").string());
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Contains("Assets/VantorelleGame/Bundles/Root/Root.prefab"));
    EXPECT_TRUE(log.Contains("解密耗时 = "));
    // The keys are applied to a plain bundle as well, which garbles it, so the load yields none.
    EXPECT_FALSE(DecryptoHTXOR().LoadAssetBundle((root / "plain.bundle").string()));
    EXPECT_TRUE(EncryptoHTXOR::Encrypt((root / "none").string(), 1, 2).empty());
    EXPECT_TRUE(log.Contains("Encrypt " + (root / "none").string() + " failed"));
}

TEST_F(PackageServicesTest, PackagedFileQueryComparesCrcTextExactly) {
    engine::AppConfig::Set("packagedDir", (root / "packaged").string());
    // The helper keeps what it learned about the manifest, so a changed packagedDir counts only
    // after a reset.
    StreamingAssetsHelper::Reset();
    WriteText(
        root / "packaged/BuildinFileManifest.json",
        R"({"BuildinFiles":[{"PackageName":"DefaultPackage","FileName":"ui.bundle","FileCRC32":"6c553195"}]})");
    BuildinQueryServices q;
    EXPECT_TRUE(q.Query("DefaultPackage", "ui.bundle", "6c553195"));
    // Same checksum in upper case: the text is compared, not the number.
    EXPECT_FALSE(q.Query("DefaultPackage", "ui.bundle", "6C553195"));
    EXPECT_FALSE(q.Query("DefaultPackage", "other.bundle", "6c553195"));
    EXPECT_FALSE(q.Query("OtherPackage", "ui.bundle", "6c553195"));
    BuildinQueryServices::CompareFileCRC = false;
    EXPECT_TRUE(q.Query("DefaultPackage", "ui.bundle", "anything"));
    // The switch is static; left off, it would let later queries pass with any checksum.
    BuildinQueryServices::CompareFileCRC = true;

    StreamingAssetsHelper::Reset();
    engine::AppConfig::Set("packagedDir", (root / "nothing-here").string());
    // This query finds no manifest and that outcome is kept, which the file written next puts to
    // the test.
    EXPECT_FALSE(q.Query("DefaultPackage", "ui.bundle", "6c553195"));
    WriteText(root / "nothing-here/BuildinFileManifest.json", "{}"); // not looked for again
    EXPECT_FALSE(q.Query("DefaultPackage", "ui.bundle", "6c553195"));
    StreamingAssetsHelper::Reset();
}
