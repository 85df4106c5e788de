/*
 * Loads level bundles from the packaged folder and from the download folder, and checks what is
 * cached, refused, deleted and reported. The bundles are scrambled with a one-byte XOR key, as the
 * CDN serves them, so the loader and XOREncryptionStream must undo that before the content can be
 * read. The cache and the ReportException hook are static, so the fixture sets the hook before
 * each test and clears both afterwards. The later tests check a downloaded body in memory and the
 * stream's own reads and writes.
 */
#include "delivery/AssetBundleMgr.h"
#include "delivery/DeliveryFixture.h"
#include "delivery/XOREncryptionStream.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/XorCipher.h"

namespace {

std::string LevelBundle(const std::string& id) {
    return DeliveryFixture::ScrambledLevelBundle(id);
}

// A sound bundle with one byte of its last entry's data changed: the header and table still read.
std::string DamagedEntry(std::string bundle) {
    // XOR with a value other than zero always changes the byte, so the damage is certain whatever
    // the bundle holds. The bundle must not be empty, as back() needs a last byte.
    bundle.back() = static_cast<char>(bundle.back() ^ 0x5a);
    return bundle;
}

// The task is taken by reference, so the caller keeps it in a named variable while the frames run.
// A task still open after 200 frames is recorded as a failure, but the function goes on to
// GetResult.
template <class T> T Await(DeliveryFixture& f, engine::Task<T>& t) {
    EXPECT_TRUE(f.StepUntil([&] { return t.IsCompleted(); }, 200));
    return t.GetResult();
}

} // namespace

struct AssetBundleMgrTest : DeliveryFixture {
    void SetUp() override {
        DeliveryFixture::SetUp();
        engine::AppConfig::Set("packagedDir", (root / "packaged").string());
        // Only the text is kept; the first argument is ignored. The hook captures this fixture, so
        // TearDown has to clear it before the fixture goes away.
        AssetBundleMgr::ReportException = [this](const std::string&, const std::string& text) {
            reports.push_back(text);
        };
    }
    void TearDown() override {
        // Bundles are unloaded while the engine still runs, because the base teardown resets it.
        // Left in the static cache, they would also spoil the CachedCount checks of the next test.
        AssetBundleMgr::UnloadAllAssetBundles();
        AssetBundleMgr::ReportException = nullptr;
        DeliveryFixture::TearDown();
    }
    std::vector<std::string> reports;
};

TEST_F(AssetBundleMgrTest, PackagedAndDownloadedBundlesLoadCacheAndUnload) {
    WriteText(root / "packaged/Android/l01_kitchen_normal.bundle", LevelBundle("l01_kitchen_normal"));
    auto downloaded = data / "Download/MainLevelBundle/l03_harbour_theme.bundle";
    WriteText(downloaded, LevelBundle("l03_harbour_theme"));

    // With true the path is relative to the packagedDir set in SetUp; with false, as for the
    // download below, it is a full path.
    auto t1 = AssetBundleMgr::LoadAssetBundle("Android/l01_kitchen_normal.bundle", true);
    auto packaged = Await(*this, t1);
    ASSERT_TRUE(packaged);
    EXPECT_EQ(packaged->GetAllScenePaths()[0],
              "Assets/VantorelleGame/Levels/l01_kitchen_normal/l01_kitchen_normal.scene");
    auto t2 = AssetBundleMgr::LoadAssetBundle("Android/l01_kitchen_normal.bundle", true);
    // A second load of the same path gives the very same bundle, so after three loads of two paths
    // the count is 2.
    EXPECT_EQ(Await(*this, t2), packaged);

    auto t3 = AssetBundleMgr::LoadAssetBundle(downloaded.string(), false);
    auto streamed = Await(*this, t3);
    ASSERT_TRUE(streamed);
    std::string text;
    EXPECT_EQ(streamed->ReadText(streamed->GetAllScenePaths()[0], text), engine::BundleError::None);
    EXPECT_EQ(text, "{\"scene\":\"l03_harbour_theme\"}");
    EXPECT_EQ(AssetBundleMgr::CachedCount(), 2u);

    AssetBundleMgr::UnloadAssetBundle(packaged);
    EXPECT_FALSE(packaged->isLoaded());
    EXPECT_EQ(AssetBundleMgr::CachedCount(), 1u);
    auto t4 = AssetBundleMgr::LoadAssetBundle("Android/l01_kitchen_normal.bundle", true);
    auto again = Await(*this, t4);
    ASSERT_TRUE(again);
    EXPECT_NE(again, packaged); // read from the file afresh
    EXPECT_TRUE(reports.empty());
}

TEST_F(AssetBundleMgrTest, BadFilesYieldNoneDamagedDownloadsAreDeleted) {
    auto dl = data / "Download/MainLevelBundle";
    std::string good = LevelBundle("l04_market_normal");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"truncated", good.substr(0, good.size() / 2)},
                 {"damaged entry", DamagedEntry(good)},
                 {"foreign", "<html>503 Service Unavailable</html>"},
                 {"unscrambled", [] {
                      engine::BundleWriter w;
                      w.Add("a.json", {'{', '}'});
                      auto b = w.Finish();
                      return std::string(b.begin(), b.end());
                  }()}};
    for (auto& c : cases) {
        auto path = dl / (std::string(c.name) + ".bundle");
        WriteText(path, c.bytes);
        auto t = AssetBundleMgr::LoadAssetBundle(path.string(), false);
        EXPECT_FALSE(Await(*this, t)) << c.name;
        // The bad download is removed, so a later attempt does not find the same broken file in
        // its place.
        EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    }
    EXPECT_EQ(AssetBundleMgr::CachedCount(), 0u);

    auto missing = AssetBundleMgr::LoadAssetBundle("Android/l02_garden_normal.bundle", true);
    EXPECT_FALSE(Await(*this, missing));
    auto escape = AssetBundleMgr::LoadAssetBundle("../../etc/passwd", true);
    EXPECT_FALSE(Await(*this, escape));
    // The four damaged downloads above add no report; the two entries come from the two packaged
    // paths that gave nothing. The text names the path just as the caller wrote it.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "路径:Android/l02_garden_normal.bundle加载AssetBundle异常");
}

TEST_F(AssetBundleMgrTest, ADownloadedBodyPassesOnlyWhenEveryEntryPassesItsChecksum) {
    const std::string good = LevelBundle("l05_attic_normal");
    auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    // An empty string means the body is accepted; any other text is the reason for refusing it.
    EXPECT_EQ(AssetBundleMgr::CheckDownloadedBundle(bytes(good)), "");
    const std::pair<const char*, std::string> refused[] = {
        {"empty", ""},
        {"error page", "<!DOCTYPE html><html><body>502 Bad Gateway</body></html>"},
        {"cut", good.substr(0, good.size() - 1)},
        {"damaged entry", DamagedEntry(good)},
        {"not scrambled",
         [&] {
             auto b = bytes(good);
             // Applying the same XOR twice gives back the original, so running it over the
             // scrambled body yields the plain bundle.
             AssetBundleMgr::XOREncryptionByteData(b);
             return std::string(b.begin(), b.end());
         }()},
    };
    for (const auto& [name, body] : refused)
        EXPECT_NE(AssetBundleMgr::CheckDownloadedBundle(bytes(body)), "") << name;
    EXPECT_NE(
        AssetBundleMgr::CheckDownloadedBundle(bytes(DamagedEntry(good))).find("CRC mismatch in the entry"),
        std::string::npos)
        << "the reason names the damage";
}

TEST_F(AssetBundleMgrTest, StreamReadsUnscrambleOnlyTheBytesDelivered) {
    // 13 and 256 share no factor, so the pattern runs through all 256 byte values before it
    // repeats, and a read that is off by a few bytes shows up.
    std::vector<uint8_t> plain(1000);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 13);
    auto scrambled = plain;
    AssetBundleMgr::XOREncryptionByteData(scrambled);
    auto path = root / "s.bundle";
    WriteText(path, std::string(scrambled.begin(), scrambled.end()));
    auto s = XOREncryptionStream::Open(path.string(), FileMode::Open, FileAccess::Read);
    ASSERT_TRUE(s);
    // 7, 64 and 333 do not divide 1000, so their last read is a short one: after three reads of
    // 333, a single byte is left.
    for (int chunk : {1, 7, 64, 333}) {
        s->Seek(0);
        std::vector<uint8_t> got(plain.size() + 10, 0xEE);
        size_t at = 0;
        while (at < plain.size()) {
            int n = s->Read(got.data(), static_cast<int>(at) + 10 - 10, chunk);
            // A stream that ended too early would return 0 for good, and without this exit the
            // loop would never finish.
            if (n == 0) break;
            at += static_cast<size_t>(n);
        }
        got.resize(plain.size());
        EXPECT_EQ(got, plain) << chunk;
    }
    // A non-zero offset leaves the bytes before it alone; a short read at the end touches only what came.
    s->Seek(995);
    std::vector<uint8_t> buf(20, 0xEE);
    // Bytes 995 to 999 are all that remain, so a request for 16 returns 5 and fills buf[4] to
    // buf[8]. The marker 0xEE must survive on both sides.
    EXPECT_EQ(s->Read(buf.data(), 4, 16), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(buf[i], 0xEE);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(buf[4 + i], plain[995 + i]);
    for (int i = 9; i < 20; ++i)
        EXPECT_EQ(buf[i], 0xEE);

    // Writes scramble on the way out and leave the caller's array as it was.
    auto w = XOREncryptionStream::Open((root / "w.bin").string(), FileMode::Create, FileAccess::ReadWrite);
    ASSERT_TRUE(w);
    std::vector<uint8_t> src = {1, 2, 3, 4};
    EXPECT_TRUE(w->Write(src.data(), 1, 3));
    EXPECT_EQ(src, (std::vector<uint8_t>{1, 2, 3, 4}));
    // The file is read while w is still open, so the bytes must have reached it by the time Write
    // returns. Offset 1 and count 3 pick 2, 3 and 4, which is why the first stored byte is 2 XOR
    // the key.
    auto raw = ReadText(root / "w.bin");
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(static_cast<uint8_t>(raw[0]), 2 ^ XOREncryptionStream::KEY());
}
