/*
 * Checks the services a resource package leans on: composing remote addresses, scrambling and
 * unscrambling bundle files, and telling whether a file ships with the application. The bundle
 * tests take bytes from BundleWriter, scramble them with the two keys DecryptoHTXOR supplies, and
 * load them back either at once or through a request that finishes as the engine is stepped. In
 * both forms the byte stream comes back through a reference parameter, apart from the bundle
 * itself. The packaged file query relies on static state that its test resets between
 * arrangements.
 */
#include "delivery/DeliveryFixture.h"
#include "delivery/HTXOR.h"
#include "delivery/RemoteServices.h"
#include "delivery/StreamingAssetsHelper.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/Debug.h"

TEST(RemoteServices, MainAndFallbackAddresses) {
    RemoteServices r("https://cdn.example", "https://fallback.example/v0/b/app/o", "g7", "DefaultPackage");
    // The generation is added as a query to the version file; the bundle address checked next
    // carries none.
    EXPECT_EQ(r.GetRemoteMainURL("PackageManifest_DefaultPackage.version"),
              "https://cdn.example/Bundles/Android/DefaultPackage/"
              "PackageManifest_DefaultPackage.version?generation=g7");
    EXPECT_EQ(r.GetRemoteMainURL("DefaultPackage_ui.bundle"),
              "https://cdn.example/Bundles/Android/DefaultPackage/DefaultPackage_ui.bundle");
    // The fallback takes the whole path as a single escaped name, so its slashes become %2F, and
    // it carries no generation.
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
    // Zero bytes make the keys visible, since 0 xor k is k: of ten bytes the first two take the
    // head key and the other eight the tail key. With three bytes no head is left and the tail key
    // covers them all.
    std::vector<uint8_t> ten(10, 0);
    DecryptoHTXOR::XORBytes(ten, 0x3C, 0xA7);
    EXPECT_EQ(ten, (std::vector<uint8_t>{0x3C, 0x3C, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7}));
    std::vector<uint8_t> three(3, 0);
    EncryptoHTXOR::XORBytes(three, 0x3C, 0xA7);
    EXPECT_EQ(three, (std::vector<uint8_t>(3, 0xA7)));

    engine::BundleWriter w;
    w.Add("Assets/VantorelleGame/Bundles/Root/Root.prefab", {'{', '}'});
    auto plain = w.Finish();
    WriteText(root / "plain.bundle", std::string(plain.begin(), plain.end()));
    // XOR with the same keys undoes itself, so one operation serves both directions and the length
    // stays the same. That is why the scrambled size, and later the stream's size, must equal the
    // plain one.
    auto scrambled = EncryptoHTXOR::Encrypt((root / "plain.bundle").string(), DecryptoHTXOR::HKEY(),
                                            DecryptoHTXOR::TKEY());
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_NE(scrambled, plain);
    WriteText(root / "stored.bundle", std::string(scrambled.begin(), scrambled.end()));
    engine::LogCapture log;
    std::shared_ptr<const engine::ByteSource> stream;
    auto b = DecryptoHTXOR().LoadAssetBundle({"stored.bundle", (root / "stored.bundle").string()}, stream);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Contains("Assets/VantorelleGame/Bundles/Root/Root.prefab"));
    ASSERT_TRUE(stream) << "the stream the bundle reads from is handed back";
    EXPECT_EQ(stream->Size(), plain.size());
    EXPECT_TRUE(log.Contains("解密耗时 = "));
    std::shared_ptr<const engine::ByteSource> none;
    // Unscrambling a file that was not scrambled garbles it, so a plain bundle is refused.
    EXPECT_FALSE(DecryptoHTXOR().LoadAssetBundle({"plain.bundle", (root / "plain.bundle").string()}, none));
    // A file that cannot be read gives an empty result and a log line, not an exception.
    EXPECT_TRUE(EncryptoHTXOR::Encrypt((root / "none").string(), 1, 2).empty());
    EXPECT_TRUE(log.Contains("Encrypt " + (root / "none").string() + " failed"));
}

// The background form: the file is read, checked against the manifest's CRC of the stored bytes and
// unscrambled at once, its stream handed back, and the bundle opened from that stream finishes the
// request on the main loop. A file whose CRC differs fails the request and hands back no stream.
TEST_F(PackageServicesTest, BackgroundLoadHandsBackTheStreamAndChecksTheCrc) {
    engine::BundleWriter w;
    w.Add("Assets/VantorelleGame/Bundles/Root/Root.prefab", {'{', '}'});
    auto stored = w.Finish();
    // Scrambled before the CRC is taken, because the checksum covers the bytes as they lie on
    // disk, not the bundle inside them.
    EncryptoHTXOR::XORBytes(stored, DecryptoHTXOR::HKEY(), DecryptoHTXOR::TKEY());
    WriteText(root / "stored.bundle", std::string(stored.begin(), stored.end()));
    const std::string path = (root / "stored.bundle").string();
    const uint32_t crc = engine::BundleFormat::Crc32(stored.data(), stored.size());
    // Eight hexadecimal digits and the terminating zero.
    char crcText[9];
    std::snprintf(crcText, sizeof crcText, "%08X", crc);

    struct Case {
        const char* what;
        std::optional<uint32_t> crc;
        bool loads;
    };
    // Flipping the lowest bit gives a value that is certain to differ from the real CRC. With
    // nullopt there is nothing to compare, so the file loads unchecked.
    for (const Case& c :
         {Case{"the manifest's CRC (any letter case)", engine::DecryptFileInfo::ParseCrc(crcText), true},
          Case{"no CRC in the manifest", std::nullopt, true}, Case{"a CRC one bit off", crc ^ 1u, false}}) {
        SCOPED_TRACE(c.what);
        // Declared anew for each case, so a stream handed back by an earlier one cannot hide that
        // the failing case returns none.
        std::shared_ptr<const engine::ByteSource> stream;
        auto request = DecryptoHTXOR().LoadAssetBundleAsync({"stored.bundle", path, c.crc}, stream);
        ASSERT_TRUE(request);
        ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
        if (c.loads) {
            ASSERT_EQ(request->Status(), engine::EOperationStatus::Succeed) << request->Error();
            ASSERT_TRUE(request->assetBundle());
            EXPECT_TRUE(request->assetBundle()->Contains("Assets/VantorelleGame/Bundles/Root/Root.prefab"));
            ASSERT_TRUE(stream);
            EXPECT_EQ(stream->Size(), stored.size());
        } else {
            EXPECT_EQ(request->Status(), engine::EOperationStatus::Failed);
            EXPECT_NE(request->Error().find("CRC"), std::string::npos) << request->Error();
            EXPECT_FALSE(request->assetBundle());
            EXPECT_FALSE(stream);
        }
    }

    // A file that is missing, or bytes that are no bundle once unscrambled, fail the request too.
    std::shared_ptr<const engine::ByteSource> stream;
    auto missing = DecryptoHTXOR().LoadAssetBundleAsync({"none", (root / "none").string()}, stream);
    ASSERT_TRUE(StepUntil([&] { return missing->IsDone(); }));
    EXPECT_EQ(missing->Status(), engine::EOperationStatus::Failed);
    // No CRC is passed for this file, so the failure comes from opening the unscrambled bytes, not
    // from the checksum.
    WriteText(root / "junk.bundle", "not a bundle at all");
    auto junk = DecryptoHTXOR().LoadAssetBundleAsync({"junk", (root / "junk.bundle").string()}, stream);
    ASSERT_TRUE(StepUntil([&] { return junk->IsDone(); }));
    EXPECT_EQ(junk->Status(), engine::EOperationStatus::Failed);
    EXPECT_FALSE(junk->assetBundle());
}

TEST_F(PackageServicesTest, PackagedFileQueryComparesCrcTextExactly) {
    // The directory is set before the first query, because the helper remembers what it found
    // there until it is reset.
    engine::AppConfig::Set("packagedDir", (root / "packaged").string());
    StreamingAssetsHelper::Reset();
    WriteText(
        root / "packaged/BuildinFileManifest.json",
        R"({"BuildinFiles":[{"PackageName":"DefaultPackage","FileName":"ui.bundle","FileCRC32":"6c553195"}]})");
    BuildinQueryServices q;
    EXPECT_TRUE(q.Query("DefaultPackage", "ui.bundle", "6c553195"));
    // The same number in another letter case does not match here, unlike the parsed CRC of the
    // background load: the two texts are compared character by character.
    EXPECT_FALSE(q.Query("DefaultPackage", "ui.bundle", "6C553195"));
    EXPECT_FALSE(q.Query("DefaultPackage", "other.bundle", "6c553195"));
    EXPECT_FALSE(q.Query("OtherPackage", "ui.bundle", "6c553195"));
    // A static switch shared by the whole process, so it is put back straight after the check.
    // While it is off, the package and file names alone decide.
    BuildinQueryServices::CompareFileCRC = false;
    EXPECT_TRUE(q.Query("DefaultPackage", "ui.bundle", "anything"));
    BuildinQueryServices::CompareFileCRC = true;

    // Without this reset the manifest found earlier would go on answering for the new directory.
    StreamingAssetsHelper::Reset();
    engine::AppConfig::Set("packagedDir", (root / "nothing-here").string());
    EXPECT_FALSE(q.Query("DefaultPackage", "ui.bundle", "6c553195"));
    WriteText(root / "nothing-here/BuildinFileManifest.json", "{}"); // not looked for again
    // The absence of a manifest is remembered too: the file written just now goes unread until the
    // next reset.
    EXPECT_FALSE(q.Query("DefaultPackage", "ui.bundle", "6c553195"));
    // Leaves no remembered result behind for tests that run later in the same process.
    StreamingAssetsHelper::Reset();
}
