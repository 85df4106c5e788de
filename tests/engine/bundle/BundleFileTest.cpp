/*
 * Writes a small bundle in memory, then opens it whole, damaged, scrambled or from disk and checks
 * what the reader reports. SampleBundle supplies the bytes for the reader tests, so their expected
 * counts, kinds and offsets depend on its four entries. Damage to the header or the table must
 * stop the open itself, while damage inside an entry shows only when that entry is read or
 * everything is verified. The scrambled tests put a decoding byte source between the file and the
 * reader.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/bundle/BundleFile.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/FileByteSource.h"
#include "engine/bundle/MemoryByteSource.h"
#include "engine/bundle/XorByteSource.h"
#include "engine/bundle/XorCipher.h"
#include "engine/platform/AtomicFile.h"

using namespace engine;

namespace {

// The view borrows the vector's memory without copying, so the vector must outlive it.
std::string_view View(const std::vector<uint8_t>& v) {
    return {reinterpret_cast<const char*>(v.data()), v.size()};
}

// Copies the characters without a closing zero, so entry sizes equal the string lengths.
std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Changing an entry here changes the expectations below: the tests rely on one template, one
// scene, a 5000-byte png and an empty entry.
std::vector<uint8_t> SampleBundle() {
    BundleWriter w;
    EXPECT_TRUE(w.Add("Assets/VantorelleGame/Bundles/Root/Root.prefab", Bytes("{\"name\":\"Root\"}")));
    EXPECT_TRUE(w.Add("Assets/VantorelleGame/Levels/l01/l01.scene", Bytes("{\"scene\":1}")));
    std::vector<uint8_t> png(5000);
    // The cast wraps at 256, so each byte can be worked out from its index: byte 4999 is 34993 mod
    // 256 = 177.
    for (size_t i = 0; i < png.size(); ++i)
        png[i] = static_cast<uint8_t>(i * 7);
    EXPECT_TRUE(w.Add("Assets/VantorelleGame/Bundles/UI/props/props_coin.png", png));
    EXPECT_TRUE(w.Add("Assets/empty.bytes", {}));
    return w.Finish();
}

// The process id and the test name keep parallel runs and different tests in separate directories.
// It must be called from a running test, because current_test_info() is null outside one.
std::string TempDir() {
    auto d = std::filesystem::temp_directory_path() /
             ("vt_bundle_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A leftover directory with the same name would otherwise bring old files into the test.
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

} // namespace

TEST(BundleFile, RoundTripListsAndReadsEveryEntry) {
    auto b = BundleFile::OpenMemory(SampleBundle());
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Entries().size(), 4u);
    // Add is given no kind, so the kind seen here was worked out when the bundle was written or
    // opened.
    EXPECT_EQ(b->Entries()[0].kind, BundleEntryKind::Template);
    EXPECT_EQ(b->Find("Assets/VantorelleGame/Bundles/UI/props/props_coin.png")->kind,
              BundleEntryKind::Texture);
    EXPECT_EQ(b->GetAllScenePaths(), std::vector<std::string>{"Assets/VantorelleGame/Levels/l01/l01.scene"});
    // Scenes are listed apart from assets: four entries less one scene leaves three names.
    EXPECT_EQ(b->GetAllAssetNames().size(), 3u);

    std::string text;
    EXPECT_EQ(b->ReadText("Assets/VantorelleGame/Bundles/Root/Root.prefab", text), BundleError::None);
    EXPECT_EQ(text, "{\"name\":\"Root\"}");
    std::vector<uint8_t> png;
    ASSERT_EQ(b->Read("Assets/VantorelleGame/Bundles/UI/props/props_coin.png", png), BundleError::None);
    ASSERT_EQ(png.size(), 5000u);
    EXPECT_EQ(png[4999], static_cast<uint8_t>(4999 * 7));
    // Starts with one byte in it, so the test shows that reading an empty entry clears the output
    // instead of leaving it alone.
    std::vector<uint8_t> empty{1};
    EXPECT_EQ(b->Read("Assets/empty.bytes", empty), BundleError::None);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(b->Read("Assets/missing.png", png), BundleError::NotFound);
    EXPECT_EQ(b->VerifyAll(), BundleError::None);
}

TEST(BundleFile, BadInputGivesAnErrorValueNeverACrash) {
    // The cases capture this by reference and damage their own copies, so it stays whole for the
    // case after.
    const std::vector<uint8_t> good = SampleBundle();
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> make;
        BundleError expected;
    };
    // The expected values tell the stages of opening apart: too few bytes, wrong magic, bad header
    // checksum, bad table, and entries that reach past the end. Even the 22-byte html text must be
    // refused as foreign and not as truncated.
    const Case cases[] = {
        {"empty", [] { return std::vector<uint8_t>{}; }, BundleError::Truncated},
        {"half a magic", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 4); },
         BundleError::Truncated},
        {"header cut", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 20); },
         BundleError::Truncated},
        {"table cut", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 60); },
         BundleError::Truncated},
        {"data cut", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 10); },
         BundleError::EntryOutOfRange},
        {"foreign png", [] { return Bytes("\x89PNG\r\n\x1a\n and then some more bytes of a picture"); },
         BundleError::NotABundle},
        {"foreign text", [] { return Bytes("<html>not found</html>"); }, BundleError::NotABundle},
        {"newer version",
         [&] {
             auto v = good;
             v[8] = 2;
             return v;
         },
         BundleError::CorruptHeader}, // header checksum covers the version
        {"table byte flipped",
         [&] {
             auto v = good;
             // Counting from HeaderSize puts the flipped bit in the table and leaves the header
             // checksum valid, so the table has to be what fails.
             v[BundleFormat::HeaderSize + 30] ^= 0x40;
             return v;
         },
         BundleError::CorruptTable},
        {"header count flipped",
         [&] {
             auto v = good;
             v[16] ^= 0x01;
             return v;
         },
         BundleError::CorruptHeader},
        {"scrambled with the level key",
         [&] {
             auto v = good;
             // The key changes every byte, the magic included, so a scrambled bundle looks like a
             // foreign file when opened without its key.
             XorCipher::Apply(v.data(), v.size(), 0x5A);
             return v;
         },
         BundleError::NotABundle},
    };
    for (const Case& c : cases) {
        // Starts as None, so an open that fails without setting an error is caught too.
        BundleError err = BundleError::None;
        std::string msg;
        auto b = BundleFile::OpenMemory(c.make(), &err, &msg);
        EXPECT_FALSE(b) << c.name;
        EXPECT_EQ(err, c.expected) << c.name << ": " << msg;
        EXPECT_FALSE(msg.empty()) << c.name;
    }
}

TEST(BundleFile, CorruptEntryBytesFailTheirCrcOnly) {
    auto v = SampleBundle();
    // XOR with 0xFF flips all eight bits, so the byte differs whatever it held.
    v[v.size() - 100] ^= 0xFF; // inside the png entry's data
    auto b = BundleFile::OpenMemory(v);
    ASSERT_TRUE(b); // the table is fine, the damage shows when the entry is read
    std::vector<uint8_t> out;
    EXPECT_EQ(b->Read("Assets/VantorelleGame/Bundles/UI/props/props_coin.png", out),
              BundleError::CrcMismatch);
    // A failed read leaves no partial or damaged bytes in the output.
    EXPECT_TRUE(out.empty());
    std::string text;
    EXPECT_EQ(b->ReadText("Assets/VantorelleGame/Bundles/Root/Root.prefab", text), BundleError::None);
    std::string bad;
    // VerifyAll also hands back the address of the failing entry, which is how the damage is
    // traced to one asset.
    EXPECT_EQ(b->VerifyAll(&bad), BundleError::CrcMismatch);
    EXPECT_EQ(bad, "Assets/VantorelleGame/Bundles/UI/props/props_coin.png");
}

TEST(BundleWriter, RefusesBadAndDuplicateAddresses) {
    BundleWriter w;
    // Addresses must be relative, use forward slashes and have no empty, "." or ".." segments.
    for (const char* bad : {"", "/abs/path.png", "a/../b.png", "a//b", "a\\b", "./a", "a/."})
        EXPECT_FALSE(w.Add(bad, {})) << bad;
    EXPECT_TRUE(w.Add("a/b.png", {}));
    EXPECT_FALSE(w.Add("a/b.png", {}));
    // Refused adds leave no trace: after seven bad addresses and one duplicate the count is still
    // 1.
    EXPECT_EQ(w.Count(), 1u);
}

TEST(BundleFile, FileBackedBundleSurvivesDeletionOfItsFile) {
    std::string dir = TempDir();
    std::string path = dir + "/b.bundle";
    auto bytes = SampleBundle();
    ASSERT_TRUE(AtomicFile::Write(path, View(bytes)));
    auto b = BundleFile::OpenFile(path);
    ASSERT_TRUE(b);
    // On POSIX this removes only the name; a descriptor that is already open still reaches the
    // data. A new open by path must fail with Io, as checked below.
    std::filesystem::remove(path);
    std::vector<uint8_t> png;
    EXPECT_EQ(b->Read("Assets/VantorelleGame/Bundles/UI/props/props_coin.png", png), BundleError::None);
    EXPECT_EQ(png.size(), 5000u);
    BundleError err;
    EXPECT_FALSE(BundleFile::OpenFile(path, &err));
    EXPECT_EQ(err, BundleError::Io);
}

TEST(BundleFile, ScrambledFileReadsThroughTheKey) {
    std::string dir = TempDir();
    auto bytes = SampleBundle();
    auto level = bytes;
    XorCipher::Apply(level.data(), level.size(), 0x5A);
    auto headTail = bytes;
    // The first quarter of the bytes takes one key and the rest the other, so the source that
    // undoes it must know the full length.
    XorCipher::ApplyHeadTail(headTail.data(), headTail.size(), 0x3C, 0xA7);
    ASSERT_TRUE(AtomicFile::Write(dir + "/level.bundle", View(level)));
    ASSERT_TRUE(AtomicFile::Write(dir + "/ht.bundle", View(headTail)));

    auto lb =
        BundleFile::Open(std::make_shared<XorByteSource>(FileByteSource::Open(dir + "/level.bundle"), 0x5A));
    ASSERT_TRUE(lb);
    EXPECT_EQ(lb->VerifyAll(), BundleError::None);
    // make_shared would forward plain literals as int; uint8_t{} passes both keys on as bytes for
    // the two-key form.
    auto hb = BundleFile::Open(std::make_shared<XorByteSource>(FileByteSource::Open(dir + "/ht.bundle"),
                                                               uint8_t{0x3C}, uint8_t{0xA7}));
    ASSERT_TRUE(hb);
    EXPECT_EQ(hb->VerifyAll(), BundleError::None);
    BundleError err;
    // The wrong key leaves each byte XORed with 0x5A ^ 0x11 = 0x4B, so the magic cannot match.
    EXPECT_FALSE(BundleFile::Open(
        std::make_shared<XorByteSource>(FileByteSource::Open(dir + "/level.bundle"), 0x11), &err));
    EXPECT_EQ(err, BundleError::NotABundle);
}
