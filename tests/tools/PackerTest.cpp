/*
 * Runs the built vt_packer through the shell on a small source tree and checks the exit status and
 * the files it leaves. The fixture lays out an authored tree and a generated one, which the first
 * test packs three times: plain, level and headtail. The plain bundle is the reference: its names
 * are checked through BundleFile, and the scrambled ones must equal it once the engine's XorCipher
 * has undone them with the default keys. The second test covers command lines that must fail.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/bundle/BundleFile.h"
#include "engine/bundle/BundleKeys.h"
#include "engine/bundle/XorCipher.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {
const std::string kPacker = std::string(VT_BINARY_DIR) + "/tools/vt_packer";

void WriteText(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

// A file that cannot be opened gives an empty vector, not an error, so a missing bundle shows up
// in the comparison that follows.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Returns the raw status from std::system, not the exit code, so callers compare it only with
// zero.
int RunPacker(const std::string& args) {
    return std::system((kPacker + " " + args + " >/dev/null 2>&1").c_str());
}

struct PackerTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vt_packer_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        WriteText(dir / "src/Root/Root.prefab", "{\"root\":true}");
        // The coin exists as an authored .svg and a generated .png, so the test can show that
        // excluding .svg leaves just the generated one in the bundle.
        WriteText(dir / "src/UI/coin.svg", "<svg/>");
        WriteText(dir / "gen/UI/coin.png", "PNGDATA");
    }
};
} // namespace

TEST_F(PackerTest, PacksTreesWithPrefixesAndScramblesWithTheDefaultKeys) {
    ASSERT_TRUE(fs::exists(kPacker)) << kPacker;
    std::string common = " --tree " + (dir / "src").string() + " Assets/G --tree " + (dir / "gen").string() +
                         " Assets/G --exclude-ext .svg";
    ASSERT_EQ(RunPacker("pack --out " + (dir / "plain.bundle").string() + common), 0);
    ASSERT_EQ(RunPacker("pack --scramble level --out " + (dir / "level.bundle").string() + common), 0);
    ASSERT_EQ(RunPacker("pack --scramble headtail --out " + (dir / "ht.bundle").string() + common), 0);

    auto plain = BundleFile::OpenMemory(ReadBytes(dir / "plain.bundle"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetAllAssetNames(),
              (std::vector<std::string>{"Assets/G/Root/Root.prefab", "Assets/G/UI/coin.png"}));

    // XOR with the same key restores the input, so applying the cipher again must give the plain
    // file byte for byte. This also relies on separate pack runs producing identical containers.
    auto level = ReadBytes(dir / "level.bundle");
    XorCipher::Apply(level.data(), level.size(), BundleKeys::DefaultLevelKey);
    EXPECT_EQ(level, ReadBytes(dir / "plain.bundle"));
    auto ht = ReadBytes(dir / "ht.bundle");
    XorCipher::ApplyHeadTail(ht.data(), ht.size(), BundleKeys::DefaultHeadKey, BundleKeys::DefaultTailKey);
    EXPECT_EQ(ht, ReadBytes(dir / "plain.bundle"));

    EXPECT_EQ(RunPacker("list --scramble level " + (dir / "level.bundle").string()), 0);
    EXPECT_NE(RunPacker("list " + (dir / "level.bundle").string()),
              0); // without its key it is a foreign file
}

TEST_F(PackerTest, RejectsBadArgumentsAndKeepsNoPartialOutput) {
    EXPECT_NE(RunPacker("pack"), 0);
    // This and the next case are refused while the arguments are parsed, before x could be written
    // to the working directory. 300 does not fit the 0 to 255 range of a key.
    EXPECT_NE(RunPacker("pack --out x --scramble rot13"), 0);
    EXPECT_NE(RunPacker("pack --out x --key 300"), 0);
    EXPECT_NE(RunPacker("frobnicate"), 0);
    // The source file does not exist, so packing fails after the arguments were accepted, and the
    // output must still not appear.
    EXPECT_NE(RunPacker("pack --out " + (dir / "o.bundle").string() + " --file Assets/x.png " +
                        (dir / "nope").string()),
              0);
    EXPECT_FALSE(fs::exists(dir / "o.bundle"));
}
