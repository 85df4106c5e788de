// Runs the level source checker (tools/levelcheck/check.py) on the shipped levels and on small
// broken copies, so a level that the game could not load, or could not play fairly, fails CI.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The -1 lies outside the 0 to 255 range of a real exit code, so a run that could not start or was
// killed by a signal matches neither the 0 nor the 1 that the tests expect.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

// The arguments go to the shell as one string, so several can be passed separated by spaces.
// stderr is folded into stdout because popen captures only stdout, and the tests look for the
// checker's messages in the output.
RunResult RunChecker(const std::string& args) {
    const std::string cmd =
        "python3 " + std::string(VT_SOURCE_DIR) + "/tools/levelcheck/check.py " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    // fgets stores at most 4095 characters and a terminator per call, so a longer line arrives in
    // pieces that the appends join again.
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe) != nullptr) {
        r.output += buf.data();
    }
    // pclose waits for the child and returns a wait status, not the exit code. On Linux an exit
    // code of 1 arrives as 256, so it has to be unpacked with the macros.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs an empty Python program, so a machine without python3 skips these tests instead of failing
// them.
bool HavePython() {
    return std::system("python3 -c pass >/dev/null 2>&1") == 0;
}

// Replaces a file that already exists. The stream is a temporary that closes at the end of its
// statement, so the text is on disk before the checker is started.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// The one shape is a vector rect, so a case about size or names does not also trip the bitmap
// rule.
std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"10\" height=\"10\"/></svg>";
}

// A minimal level that passes: ten types, sixteen instances, hit areas at the limit.
class LevelCheckFixture : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, but TearDown still runs. _root is then empty,
    // and removing an empty path does nothing.
    void SetUp() override {
        if (!HavePython()) {
            GTEST_SKIP() << "python3 not available";
        }
        // The process id keeps test processes that run at the same time apart. Clearing the
        // directory first drops what an earlier process with the same id may have left.
        _root = fs::temp_directory_path() / ("vt_levelcheck_" + std::to_string(::getpid()));
        fs::remove_all(_root);
        _dir = _root / "l09_pantry_normal";
        // The layers cover the whole map: 18 by 16 units at 100 pixels per unit gives 1800 by
        // 1600.
        for (const char* layer : {"background", "midground", "foreground"}) {
            WriteFile(_dir / (std::string(layer) + ".svg"), Svg(1800, 1600));
        }
    }
    void TearDown() override { fs::remove_all(_root); }

    // Writes the manifest; `radius` and `extra` let a case break one thing at a time.
    void WriteLevel(double radius = 0.6, const std::string& param = "16", bool withIcons = true,
                    const std::string& firstId = "cup") {
        std::string items;
        for (int t = 0; t < 10; ++t) {
            // Only the first id can be chosen by a case. The others run from thing_b to thing_j,
            // since t starts at 1 for them.
            const std::string id = t == 0 ? firstId : "thing_" + std::string(1, static_cast<char>('a' + t));
            WriteFile(_dir / "items" / (id + ".svg"), Svg(100, 100));
            // The manifest below names the icons in either case, so leaving the files out produces
            // references to icons that do not exist.
            if (withIcons) {
                WriteFile(_dir / "icons" / (id + ".svg"), Svg(128, 128));
            }
            // Six types placed twice and four placed once make 6 * 2 + 4 = 16 instances, exactly
            // the number the default param asks for.
            const int count = t < 6 ? 2 : 1;
            std::string insts;
            for (int i = 0; i < count; ++i) {
                if (!insts.empty()) insts += ",";
                // x runs from 1.5 to 15.9 and y is 3 or 8, all inside the 18 by 16 map. Neighbours
                // are 1.6 apart, more than two default radii (1.2), so the hit circles do not
                // touch.
                insts += R"({"x": )" + std::to_string(1.5 + t * 1.6) + R"(, "y": )" +
                         std::to_string(3 + i * 5) +
                         R"(, "rotation": 0, "scale": 1, "collider": {"type": "circle", "radius": )" +
                         std::to_string(radius) + "}}";
            }
            if (!items.empty()) items += ",";
            items += R"({"id": ")" + id + R"(", "file": "items/)" + id + R"(.svg", "icon": "icons/)" + id +
                     R"(.svg", "size": [1, 1], "instances": [)" + insts + "]}";
        }
        WriteFile(_dir / "level.json",
                  R"({"format": 1, "id": "l09_pantry_normal", "title": "Pantry", "levelType": "normal",
                  "pixelsPerUnit": 100, "mapSize": [18, 16], "mapLeftBottom": [0, 0], "mapRightTop": [18, 16],
                  "cameraSize": 8,
                  "layers": [{"name": "background", "file": "background.svg", "z": 0},
                             {"name": "midground", "file": "midground.svg", "z": 10},
                             {"name": "items", "z": 20},
                             {"name": "foreground", "file": "foreground.svg", "z": 30}],
                  "display": {"level_play_type": 1, "level_type_param": ")" +
                      param + R"(", "time": 0, "life": 0},
                  "items": [)" +
                      items + "]}");
    }

    // Holds the level directory and, in the catalogue test, catalogue.json beside it, so removing
    // this one directory cleans up both.
    fs::path _root;
    fs::path _dir;
};

} // namespace

// Needs no temporary level, so it is a plain TEST and has to repeat the python3 check that the
// fixture makes in SetUp.
TEST(LevelCheck, ShippedLevelSourcesPass) {
    if (!HavePython()) {
        GTEST_SKIP() << "python3 not available";
    }
    const RunResult r = RunChecker("");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// The baseline for the cases below: as the unchanged level passes, a failure there comes from the
// one thing the case changed.
TEST_F(LevelCheckFixture, MinimalLevelPasses) {
    WriteLevel();
    const RunResult r = RunChecker(_dir.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(LevelCheckFixture, BrokenLevelsFailWithTheReason) {
    // Each case departs from WriteLevel's defaults in a single argument. The text in expected only
    // has to occur somewhere in the output.
    struct Case {
        const char* name;
        double radius;
        const char* param;
        bool icons;
        const char* firstId;
        const char* expected;
    };
    // At cameraSize 8 the 9 mm rule needs a radius of 0.6 world units.
    const Case cases[] = {
        {"hit area too small", 0.55, "16", true, "cup", "below the 9 mm minimum"},
        {"more items asked than placed", 0.6, "17", true, "cup", "only 16 instances"},
        {"no icons", 0.6, "16", false, "cup", "icon 'icons/cup.svg' does not exist"},
        {"id not snake_case", 0.6, "16", true, "Cup", "snake_case"},
    };
    for (const Case& c : cases) {
        // WriteLevel adds and overwrites files but deletes none. Without this, the icons of the
        // first two cases would still be there for "no icons", and that case would pass the
        // checker.
        fs::remove_all(_dir / "items");
        fs::remove_all(_dir / "icons");
        WriteLevel(c.radius, c.param, c.icons, c.firstId);
        const RunResult r = RunChecker(_dir.string());
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.output;
        // An uncaught Python exception also exits with 1, so the code alone does not prove that
        // the intended rule rejected the level.
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.name << "\n" << r.output;
    }
}

TEST_F(LevelCheckFixture, TheCataloguesFirstLevelHasNoTimeOrMissLimit) {
    // Level 0 is played under the first-level tutorial, which must not end in a failure.
    WriteLevel();
    // Left without its closing brace so that each case can append its own limits and close the
    // object. The type and param repeat those in the level's own manifest.
    const std::string self = R"({"id": "l09_pantry_normal", "level_play_type": 1, "level_type_param": "16")";
    const std::string other = R"({"id": "l01_other_normal", "level_play_type": 1, "level_type_param": "1"})";
    struct Case {
        const char* name;
        std::string datas;
        const char* expected; // null: passes
    };
    // Position in the list is what counts: in the third case the same level comes second, so the
    // limits that fail in the first two are accepted.
    const Case cases[] = {
        {"time limit on level 0", self + R"(, "time": 90})", "may have no time limit, but time is 90"},
        {"miss limit on level 0", self + R"(, "life": 2})", "may have no miss limit, but life is 2"},
        {"limits on a later level", other + ", " + self + R"(, "time": 90, "life": 2})", nullptr},
        {"no limits on level 0", self + R"(, "time": 0, "life": 0})", nullptr},
    };
    for (const Case& c : cases) {
        // The level stays the same through the loop. Only the catalogue is overwritten for each
        // case.
        const fs::path catalogue = _root / "catalogue.json";
        WriteFile(catalogue, "{\"datas\": [" + c.datas + "]}");
        const RunResult r = RunChecker("--catalogue " + catalogue.string() + " " + _dir.string());
        if (!c.expected) {
            EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.name << "\n" << r.output;
    }
}

TEST_F(LevelCheckFixture, BitmapInLayerIsRejected) {
    WriteLevel();
    // Replaces the layer from SetUp with one of the same 1800 by 1600 size, so the image element
    // is the only difference that can be rejected.
    WriteFile(
        _dir / "midground.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1800\" height=\"1600\"><image href=\"x.png\" "
        "width=\"5\" height=\"5\"/></svg>");
    const RunResult r = RunChecker(_dir.string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("bitmap"), std::string::npos) << r.output;
}
