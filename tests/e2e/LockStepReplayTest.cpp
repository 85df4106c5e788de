// The executable replays a script the same way on a quiet and on a busy machine: a returning player
// taps Play, the level is downloaded from the CDN (served on loopback) and played with taps, and
// every dump of the two runs is the same. The second run shares the machine with busy threads, so
// without the lock-step the download and the level's loads end at other frames there.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/GameSession.h"
#include "engine/web/TestHttpServer.h"

namespace fs = std::filesystem;

namespace {

class LockStepReplay : public GameSession {
protected:
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Runs the game on a copy of the prepared data folder, in `dir`, where its dumps land.
    int Run(const fs::path& dir, const std::string& extra = "") {
        fs::create_directories(dir);
        fs::copy(dataDir, dir / "data", fs::copy_options::recursive);
        const std::string cmd = "cd " + dir.string() + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                std::string(VT_BINARY_DIR) + "/vantorelle --headless --frames 1500 --seed 7" +
                                " --data-dir data --config ../config.json --script ../script.jsonl " + extra +
                                " > out.txt 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Each run is a new install: the ids the services make once per install and the first-open time
// differ by design, so they are left out of the comparison.
std::string WithoutInstallIdentity(const std::string& text) {
    nlohmann::json dump = nlohmann::json::parse(text, nullptr, false);
    if (dump.is_discarded() || !dump.contains("settings")) return text;
    for (const char* key : {"ADJUST_ID", "ADJUST_ADID", "ADJUST_IDFA", "ADJUST_IDFV", "FIREBASE_ID",
                            "FIRST_OPEN_TIME", "QZT_UID", "QZT_UUID", "QZT_TOKEN", "SavedDeviceId",
                            "com.olvo.sdk.model.save"})
        dump["settings"].erase(key);
    return dump.dump(2);
}

TEST_F(LockStepReplay, ADownloadedLevelPlayedTwiceUnderDifferentLoadGivesTheSameDumps) {
    StoreProgress({.level = 3, .tutorialDone = true}); // the next level is on the CDN only
    vt_test::TestHttpServer cdn(std::string(VT_BINARY_DIR) + "/cdn");
    ASSERT_TRUE(cdn.ok());
    const fs::path root = fs::path(dataDir).parent_path() / (fs::path(dataDir).filename().string() + "_runs");
    fs::create_directories(root);
    std::ofstream(root / "config.json") << R"({"cdn.origin": ")" << cdn.Url("") << R"(", "window.width": 270,
        "window.height": 480, "consent.answer": "accept", "push.token": "replay-token"})";
    {
        std::ofstream script(root / "script.jsonl");
        script << R"({"frame": 200, "tap": "ui:HomeView/root/safe/scr_center/content/main_page/btn_play"})"
               << "\n";
        for (int f = 60; f < 1500; f += 30)
            script << R"({"frame": )" << f << R"(, "dump": "d)" << f << R"(.json"})"
                   << "\n";
        for (int f = 700; f < 1400; f += 40) // taps over the map: finds and misses alike
            script << R"({"frame": )" << f << R"(, "tap": "screen:)" << 40 + (f * 7) % 190 << ","
                   << 120 + (f * 13) % 220 << R"("})"
                   << "\n";
    }

    ASSERT_EQ(Run(root / "quiet"), 0) << Read(root / "quiet/out.txt");
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        busy.emplace_back([&stop] {
            volatile unsigned long spin = 0;
            while (!stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    const int busyRun = Run(root / "busy");
    stop = true;
    for (auto& t : busy)
        t.join();
    ASSERT_EQ(busyRun, 0) << Read(root / "busy/out.txt");

    EXPECT_TRUE(fs::exists(root / "quiet/data/Download/MainLevelBundle/l04_market_normal.bundle"))
        << "the level came from the CDN";
    const std::string last = Read(root / "quiet/d1470.json");
    EXPECT_NE(last.find("RadaVevLevelView"), std::string::npos) << "the level is being played";
    int dumps = 0;
    for (int f = 60; f < 1500; f += 30) {
        const std::string name = "d" + std::to_string(f) + ".json";
        const std::string quiet = Read(root / "quiet" / name);
        ASSERT_FALSE(quiet.empty()) << name;
        EXPECT_EQ(WithoutInstallIdentity(quiet), WithoutInstallIdentity(Read(root / "busy" / name)))
            << name << " differs between the runs";
        ++dumps;
    }
    EXPECT_EQ(dumps, 48);
    fs::remove_all(root);
}

} // namespace
