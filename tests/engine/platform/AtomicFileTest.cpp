/*
 * Checks the cleanup of leftover temporary files against a real folder with planted files. The
 * number at the end of a temporary's name is read as a process id, and it decides whether the file
 * goes or stays.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/AtomicFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vt_atomic_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string dir;
};

TEST_F(AtomicFileTest, TemporariesOfProcessesNoLongerRunningAreRemoved) {
    pid_t child = fork();
    if (child == 0) std::_Exit(0);
    ASSERT_GT(child, 0);
    // Until it is reaped, an exited child stays a zombie whose pid still exists, so this wait has
    // to come before the cleanup call.
    waitpid(child, nullptr, 0); // a process that no longer runs
    const std::string dead = std::to_string(child), self = std::to_string(getpid());
    fs::create_directories(dir + "/Download/MainLevelBundle");
    const std::string gone[] = {dir + "/prefs.json.tmp" + dead,
                                dir + "/Download/MainLevelBundle/l3.bundle.tmp" + dead,
                                dir + "/device_id.tmp" + dead};
    // These stay for different reasons: the test itself and process 1 are running, "notes.tmp"
    // carries no number, ".tmpx" breaks the pattern, and the last is a real file.
    const std::string kept[] = {dir + "/prefs.json.tmp" + self, dir + "/prefs.json.tmp1", dir + "/notes.tmp",
                                dir + "/a.tmpx" + dead, dir + "/prefs.json"};
    for (const auto& p : gone)
        WriteFile(p, "half");
    for (const auto& p : kept)
        WriteFile(p, "keep");
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir), 3);
    for (const auto& p : gone)
        EXPECT_FALSE(fs::exists(p)) << p;
    for (const auto& p : kept)
        EXPECT_TRUE(fs::exists(p)) << p << ": a running process (or no temporary at all)";
}

} // namespace
