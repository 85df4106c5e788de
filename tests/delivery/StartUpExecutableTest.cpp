// The start-up as a player gets it: the real executable, headless, for 300 frames.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The initial exitCode of -1 matches none of the codes the tests expect (0, 2 and 3), so an unset
// result cannot pass as a real exit.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Reads the whole file unchanged. A file that cannot be opened gives an empty string instead of an
// error.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Each test works in a folder of its own, which holds the data folder, the optional config and
// packaged files, and the captured output. Start blocks until the program has ended, so a test
// checks a finished run.
struct StartUpExecutableTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests within one
        // process apart.
        dir = fs::temp_directory_path() / ("vt_startup_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an interrupted run could have the same name;
        // it is emptied first.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Start(const nlohmann::json& config = nullptr) {
        std::string cmd = std::string(VT_BINARY_DIR) + "/vantorelle --headless --frames 300 --data-dir " +
                          (dir / "data").string();
        // The default nullptr becomes a JSON null, which means the program is started without
        // --config.
        if (!config.is_null()) {
            // The temporary stream is destroyed at the end of this statement, so the file is
            // flushed and closed before the program reads it.
            std::ofstream(dir / "config.json") << config.dump();
            cmd += " --config " + (dir / "config.json").string();
        }
        // The order matters: stdout goes to the file first, then stderr joins it. The other way
        // round, stderr would miss the file.
        cmd += " > " + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        RunResult r;
        // std::system returns a wait status, not the exit code, so the code has to be extracted; a
        // shell that did not exit normally gives -1.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = Slurp(dir / "out.txt");
        return r;
    }
    // A packaged-files folder holding only a settings asset with this play mode.
    std::string PackagedWithPlayMode(int playMode) {
        fs::path p = dir / "packaged";
        fs::create_directories(p / "Resources");
        // The extra braces make the list an array with one object, such as
        // [{"packageName":"DefaultPackage","playMode":3}].
        nlohmann::json s = {
            {"builtinPackageList", {{{"packageName", "DefaultPackage"}, {"playMode", playMode}}}},
            {"defaultPackageName", "DefaultPackage"}};
        std::ofstream(p / "Resources/GameSetting.json") << s.dump();
        return p.string();
    }
};

TEST_F(StartUpExecutableTest, AFreshBuildStartsThroughTheLauncherAndExitsCleanly) {
    RunResult r = Start();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("初始化完成，耗时："), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("启动失败"), std::string::npos) << r.output;
    const std::string root = "Assets/VantorelleGame/Bundles/Root/Root.prefab";
    // The expected output depends on whether the source tree holds the game content. Without the
    // root template the run must still exit with 0, but report the template it could not load.
    if (fs::exists(std::string(VT_SOURCE_DIR) + "/content/VantorelleGame/Bundles/Root/Root.prefab"))
        EXPECT_EQ(r.output.find("ProcedureGame:"), std::string::npos) << r.output;
    else
        EXPECT_NE(r.output.find("the game root template " + root + " cannot be loaded"), std::string::npos)
            << r.output;
}

TEST_F(StartUpExecutableTest, AnUnsupportedPlayModeStopsStartUpWithANonZeroExit) {
    RunResult r = Start({{"packagedDir", PackagedWithPlayMode(3)}});
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("暂不支持..."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("启动失败：play mode 3"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("初始化完成"), std::string::npos) << r.output;
}

TEST_F(StartUpExecutableTest, AFailedInitialisationExitsNonZeroWithItsError) {
    // The packaged folder holds only the settings asset, so in this mode initialisation finds no
    // version file and fails.
    RunResult r = Start({{"packagedDir", PackagedWithPlayMode(1)}});
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("启动失败：package DefaultPackage did not initialise: no packaged version file"),
              std::string::npos)
        << r.output;
}

TEST_F(StartUpExecutableTest, ASettingOfTheWrongTypeStopsBeforeStartUpNamingIt) {
    // The first key is flat with a dot in its name and the second is nested, yet both messages
    // name the setting in dotted form. The width of -1080 is an integer but lies below the minimum
    // of 16.
    const std::pair<nlohmann::json, const char*> cases[] = {
        {{{"cdn.origin", 12345}}, "setting \"cdn.origin\" must be a string"},
        {{{"window", {{"width", -1080}}}}, "setting \"window.width\" must be an integer from 16 to 16384"},
    };
    for (const auto& [config, why] : cases) {
        RunResult r = Start(config);
        // Code 2 marks a rejected configuration, as opposed to the 3 of a start-up that failed.
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(why), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("初始化完成"), std::string::npos) << r.output;
    }
}

} // namespace
