/*
 * Tests the settings store against real files in a temporary folder. Values are set in memory and
 * reach the disk through Save; calling Open again on the same path stands for a restart, since it
 * drops the memory state and reads the file. On that basis the tests cover typed access, damaged
 * files and entries, number ranges and failed saves. The last test kills a saving process to show
 * that a save replaces the file as a whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/PrefsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vt_prefs_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir + "/prefs.json";
        // No file exists yet at this point, so a test starts with an empty store.
        PrefsStore::Open(file);
    }
    void TearDown() override {
        PrefsStore::Close();
        fs::remove_all(dir);
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The bytes are returned unchanged, as the stream is binary. A file that cannot be opened
    // gives an empty string.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir, file;
};

TEST_F(PrefsStoreTest, TypedValuesDefaultsAndDeletes) {
    // Asking with a default must not create the key, which the next line checks.
    EXPECT_EQ(PrefsStore::GetInt("a", 7), 7);
    EXPECT_FALSE(PrefsStore::HasKey("a"));
    PrefsStore::SetInt("a", 3);
    PrefsStore::SetFloat("f", 0.1f);
    PrefsStore::SetString("s", "hello");
    EXPECT_EQ(PrefsStore::GetInt("a"), 3);
    EXPECT_EQ(PrefsStore::GetFloat("f"), 0.1f);
    EXPECT_EQ(PrefsStore::GetString("s"), "hello");
    // A key read as another type than it holds gives the default, as in the well-known store.
    EXPECT_EQ(PrefsStore::GetInt("s", -1), -1);
    EXPECT_EQ(PrefsStore::GetString("a", "d"), "d");
    EXPECT_EQ(PrefsStore::GetFloat("a", 2.5f), 2.5f);
    // Setting another type replaces the value and its type.
    PrefsStore::SetString("a", "now text");
    EXPECT_EQ(PrefsStore::GetInt("a", -1), -1);
    EXPECT_EQ(PrefsStore::GetString("a"), "now text");

    PrefsStore::DeleteKey("a");
    EXPECT_FALSE(PrefsStore::HasKey("a"));
    EXPECT_TRUE(PrefsStore::HasKey("s"));
    PrefsStore::DeleteAll();
    EXPECT_FALSE(PrefsStore::HasKey("s"));
    EXPECT_FALSE(PrefsStore::HasKey("f"));
}

TEST_F(PrefsStoreTest, ValuesSurviveARestartOnlyAfterSave) {
    PrefsStore::SetInt("level", 4);
    PrefsStore::SetFloat("volume", 0.35f);
    PrefsStore::SetString("name", "Ünïcode \"quoted\"\nline");
    EXPECT_FALSE(fs::exists(file)) << "nothing is written before Save";
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_FALSE(PrefsStore::HasUnsavedChanges());

    PrefsStore::SetInt("level", 5);
    PrefsStore::SetInt("unsaved", 1);
    // Memory held 5 and the file holds 4, so reading 4 below proves that the values came from the
    // file.
    ASSERT_TRUE(PrefsStore::Open(file)); // the process restarts without a Save
    EXPECT_EQ(PrefsStore::GetInt("level"), 4);
    EXPECT_FALSE(PrefsStore::HasKey("unsaved"));
    EXPECT_EQ(PrefsStore::GetFloat("volume"), 0.35f);
    EXPECT_EQ(PrefsStore::GetString("name"), "Ünïcode \"quoted\"\nline");

    // Deletions follow the same rule as values: they need a Save to outlast a restart.
    PrefsStore::DeleteAll();
    ASSERT_TRUE(PrefsStore::Save());
    ASSERT_TRUE(PrefsStore::Open(file));
    EXPECT_FALSE(PrefsStore::HasKey("level"));
}

// Exact equality is intended, so the text form must keep enough digits to give back the same
// float. -1e-38f is below the smallest normal float, and JSON has no number for infinity or NaN,
// so those need a form of their own.
TEST_F(PrefsStoreTest, FloatsRoundTripExactlyIncludingNonFinite) {
    const float values[] = {0.1f, -1e-38f, 3.4e38f, 1.0f / 3.0f, INFINITY, -INFINITY};
    for (size_t i = 0; i < std::size(values); ++i)
        PrefsStore::SetFloat("f" + std::to_string(i), values[i]);
    PrefsStore::SetFloat("nan", std::nanf(""));
    ASSERT_TRUE(PrefsStore::Save());
    ASSERT_TRUE(PrefsStore::Open(file));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(PrefsStore::GetFloat("f" + std::to_string(i)), values[i]);
    // NaN is unequal even to itself, so it cannot be checked with EXPECT_EQ like the others.
    EXPECT_TRUE(std::isnan(PrefsStore::GetFloat("nan")));
}

// Open returns false for a damaged file, yet the store is then empty and usable. The broken text
// is moved to a numbered ".corrupt" file so that the next save does not destroy it.
TEST_F(PrefsStoreTest, UnreadableFilesAreLoggedKeptAsideAndTreatedAsEmpty) {
    const std::string cases[] = {
        "",                                                                  // empty
        "not json at all",                                                   // garbage
        R"({"format":"vantorelle-prefs","version":1,"entries":{"a":{"int")", // torn
        R"({"some":"other file"})",                                          // foreign
        R"({"format":"vantorelle-prefs","version":1,"entries":[]})",         // no entries object
        "[1,2,3]",
    };
    // Counts the broken files opened so far, which is also the number of the newest copy: the
    // first text is kept as "prefs.json.1.corrupt".
    int n = 0;
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        WriteFile(file, text);
        LogCapture log;
        EXPECT_FALSE(PrefsStore::Open(file));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is unreadable"));
        EXPECT_TRUE(PrefsStore::Keys().empty());
        // Each broken file is kept under a number of its own; no earlier copy is overwritten.
        ++n;
        for (int k = 1; k <= n && k > n - 5; ++k)
            EXPECT_EQ(ReadFile(file + "." + std::to_string(k) + ".corrupt"), cases[k - 1]) << k;
        // The store works on: the next save writes a good file.
        PrefsStore::SetInt("after", 1);
        ASSERT_TRUE(PrefsStore::Save());
        ASSERT_TRUE(PrefsStore::Open(file));
        EXPECT_EQ(PrefsStore::GetInt("after"), 1);
    }
    // Only the last five copies stay.
    EXPECT_FALSE(fs::exists(file + ".1.corrupt"));
    EXPECT_TRUE(fs::exists(file + ".2.corrupt"));
    EXPECT_TRUE(fs::exists(file + ".6.corrupt"));
}

TEST_F(PrefsStoreTest, ABadEntryIsDroppedAloneAndTheOtherValuesKept) {
    // Entries fail for a value of the wrong type, an unknown type name, no object or an empty one,
    // two types at once, or an integer too large for 64 signed bits.
    const std::string badEntries[] = {
        R"({"int":"x"})",
        R"({"int":1.5})",
        R"({"blob":1})",
        R"({"float":"many"})",
        R"({"string":7})",
        R"(12)",
        R"({})",
        R"({"int":1,"string":"a"})",
        R"({"int":18446744073709551615})",
    };
    for (const auto& bad : badEntries) {
        SCOPED_TRACE(bad);
        // The bad entry sits between good ones, so the test shows that reading goes on after it
        // and does not just keep what came before.
        WriteFile(file, R"({"format":"vantorelle-prefs","version":1,"entries":{"coins":{"int":250},)"
                        R"("bad":)" +
                            bad + R"(,"name":{"string":"Ada"},"volume":{"float":0.5}}})");
        LogCapture log;
        EXPECT_TRUE(PrefsStore::Open(file));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'bad' is dropped"));
        EXPECT_EQ(PrefsStore::Keys(), (std::vector<std::string>{"coins", "name", "volume"}));
        EXPECT_EQ(PrefsStore::GetInt("coins"), 250);
        EXPECT_EQ(PrefsStore::GetString("name"), "Ada");
        EXPECT_EQ(PrefsStore::GetFloat("volume"), 0.5f);
        EXPECT_FALSE(fs::exists(file + ".1.corrupt")) << "a readable file is not set aside";
    }
}

TEST_F(PrefsStoreTest, IntegersBeyond32BitsAreKeptAndNeverWrapped) {
    // Cut to 32 bits, 4294967296 would become 0 and -2147483649 would become 2147483647. The
    // caller's default is returned instead. "max" and "min" are the last values that still fit.
    WriteFile(file, R"({"format":"vantorelle-prefs","version":1,"entries":{"big":{"int":4294967296},)"
                    R"("low":{"int":-2147483649},"max":{"int":2147483647},"min":{"int":-2147483648}}})");
    ASSERT_TRUE(PrefsStore::Open(file));
    LogCapture log;
    EXPECT_EQ(PrefsStore::GetInt("big", 7), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'big' holds 4294967296"));
    EXPECT_EQ(PrefsStore::GetInt("low", -7), -7);
    EXPECT_EQ(PrefsStore::GetInt("max"), 2147483647);
    EXPECT_EQ(PrefsStore::GetInt("min"), -2147483648);
    // The wide value stays as it was through a save of other changes.
    PrefsStore::SetInt("other", 1);
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_NE(ReadFile(file).find(R"("big":{"int":4294967296})"), std::string::npos);
    // A new int replaces it.
    PrefsStore::SetInt("big", 3);
    EXPECT_EQ(PrefsStore::GetInt("big"), 3);
}

TEST_F(PrefsStoreTest, SaveReportsFailureAndKeepsTheValues) {
    // The parent of the settings path is a regular file, so the file cannot be created there,
    // whatever rights the test runs with.
    WriteFile(dir + "/blocker", "a file where a folder should be");
    PrefsStore::Open(dir + "/blocker/prefs.json");
    PrefsStore::SetInt("coins", 10);
    LogCapture log;
    EXPECT_FALSE(PrefsStore::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PrefsStore: saving failed"));
    // The change stays marked as unsaved, so a later Save would try again.
    EXPECT_TRUE(PrefsStore::HasUnsavedChanges());
    EXPECT_EQ(PrefsStore::GetInt("coins"), 10);
}

TEST_F(PrefsStoreTest, SavingNothingNewWritesNothing) {
    PrefsStore::SetInt("a", 1);
    ASSERT_TRUE(PrefsStore::Save());
    // With the file gone, a needless write would show up as the file coming back.
    fs::remove(file);
    PrefsStore::SetInt("a", 1); // same value: not a change
    EXPECT_TRUE(PrefsStore::Save());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PrefsStoreTest, DefaultFileFollowsTheEngineDataFolder) {
    EngineOptions eo;
    eo.dataDir = dir + "/data";
    Engine::Instance().Init(eo);
    // The fixture opened an explicit path. Closing the store gives that up, so the path is then
    // derived from the engine's data folder, which must be set by Init first.
    PrefsStore::Close();
    EXPECT_EQ(PrefsStore::FilePath(), dir + "/data/prefs.json");
    PrefsStore::SetString("k", "v");
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_TRUE(fs::exists(dir + "/data/prefs.json"));
    Engine::Instance().Reset();
}

// A crash in the middle of a save must leave the old or the new file, never a torn one. The child
// saves large values in a loop; the parent kills it at random moments and checks what is on disk.
TEST_F(PrefsStoreTest, KilledWhileSavingLeavesOldOrNewFile) {
    // The value -1 marks the state before any child has saved; it pairs with the text "start" in
    // the checks below.
    PrefsStore::SetInt("counter", -1);
    PrefsStore::SetString("big", "start");
    ASSERT_TRUE(PrefsStore::Save());

    std::mt19937 rng(1234);
    int lastCounter = -1;
    int killsAfterWrites = 0;
    int stalls = 0; // rounds in a row where the child finished no save: a loaded machine needs longer
    // Runs at least 12 rounds and goes on until three kills have come after a finished save, but
    // stops at 200 rounds.
    for (int round = 0; (round < 12 || killsAfterWrites < 3) && round < 200; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child loops until it is killed, so it never returns into the test framework or
            // runs the fixture's teardown, which would delete the folder under the parent.
            PrefsStore::Open(file);
            // Counting goes on from the last value found on disk, so the stored counter can only
            // grow from round to round.
            for (int i = lastCounter + 1;; ++i) {
                PrefsStore::SetInt("counter", i);
                // Length and letter follow from the counter, so the parent can rebuild the
                // expected text. For i = 27 it is 400006 times 'b', as 27 % 7 is 6 and 27 % 26 is
                // 1. Values from two different saves would not match.
                PrefsStore::SetString("big", std::string(400000 + i % 7, static_cast<char>('a' + i % 26)));
                PrefsStore::SetString("tail", std::to_string(i));
                PrefsStore::Save();
            }
        }
        // The upper limit doubles with each stalled round: 15 ms at first, 60 ms after two stalls,
        // and at most 64 times 15 ms, or 960 ms.
        usleep(std::uniform_int_distribution<int>(500, 15000 << std::min(stalls, 6))(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Confirms that the signal ended the child, which means it was still in its loop and had
        // not exited by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(PrefsStore::Open(file)) << "round " << round;
        // The default lies below any counter used here, so a lost key fails the next check.
        int counter = PrefsStore::GetInt("counter", -100);
        // The counter may stay the same when the kill came before a save was finished, but a
        // finished save must not be undone.
        ASSERT_GE(counter, lastCounter);
        std::string big = PrefsStore::GetString("big");
        if (counter >= 0) {
            EXPECT_EQ(big, std::string(400000 + counter % 7, static_cast<char>('a' + counter % 26)));
            EXPECT_EQ(PrefsStore::GetString("tail"), std::to_string(counter));
        } else {
            EXPECT_EQ(big, "start");
        }
        if (counter > lastCounter) {
            ++killsAfterWrites;
            stalls = 0;
        } else {
            ++stalls;
        }
        lastCounter = counter;
    }
    EXPECT_GT(killsAfterWrites, 0) << "the child never finished a save; the test proved nothing";
    // A ".corrupt" file would mean that some Open had found a damaged settings file along the way.
    for (auto& e : fs::directory_iterator(dir)) {
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    }
}

} // namespace
