// Runs the level builder (tools/levelbuilder/build_level.py) on a small generated level source and on
// broken copies of it, and checks the scene it writes: what the game's loader and level camera read.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct RunResult {
    // Stays -1 when the pipe cannot be opened or the command does not exit normally, which matches
    // neither code the tests expect (0 and 1).
    int exitCode = -1;
    std::string output;
};

// The arguments go to a shell unquoted, so paths in them must hold no spaces or shell characters.
// Standard error is folded into the output, which lets the tests search it for messages.
RunResult RunBuilder(const std::string& args) {
    const std::string cmd =
        "python3 " + std::string(VT_SOURCE_DIR) + "/tools/levelbuilder/build_level.py " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    // Reads up to the end of the output before closing the pipe. A line longer than the buffer
    // arrives in pieces, which join up again here.
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe))
        r.output += buf.data();
    int status = pclose(pipe);
    // pclose gives a wait status, not the exit code itself, so the code has to be extracted.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // builder is started.
    std::ofstream(p) << text;
}

// Keeps the level source as JSON in memory, where a test can edit it before Build writes it out
// and runs the builder. The members are public because the case tables' lambdas reach them through
// a LevelBuilderTest reference, which protected access would not allow from a derived test.
class LevelBuilderTest : public ::testing::Test {
public:
    // Also called by hand inside the case loops, so it must rebuild everything from nothing:
    // folder, manifest and image files.
    void SetUp() override {
        if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not available";
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        _root = fs::temp_directory_path() / ("vt_levelbuilder_" + std::to_string(::getpid()));
        fs::remove_all(_root);
        _src = _root / "src" / kId;
        _out = _root / "gen" / kId;
        // Assigning the whole manifest discards the edits of an earlier case. The items layer has
        // no file of its own; its z of 20 is the sorting order for instances that name none.
        _manifest = {
            {"format", 1},
            {"id", kId},
            {"pixelsPerUnit", 100},
            {"mapSize", {20, 10}},
            {"mapLeftBottom", {0, 0}},
            {"mapRightTop", {20, 10}},
            {"cameraSize", 5},
            {"cameraPos", {10, 5}},
            {"layers", json::array({{{"name", "background"}, {"file", "background.svg"}, {"z", 0}},
                                    {{"name", "items"}, {"z", 20}},
                                    {{"name", "foreground"}, {"file", "foreground.svg"}, {"z", 30}}})},
            {"prompt", "prompt.svg"},
            {"display", {{"level_play_type", 1}, {"level_type_param", "4"}}},
            {"items", json::array()}};
        // The key has two instances, the mug and the lamp one each: three types and four
        // instances, the numbers the refusal cases count against.
        AddItem("key",
                {{{"x", 2},
                  {"y", 3},
                  {"rotation", 30},
                  {"scale", 2},
                  {"collider", {{"type", "circle"}, {"radius", 1.2}, {"offset", {0.4, 0}}}}},
                 {{"x", 8}, {"y", 3}, {"z", 5}, {"collider", {{"type", "box"}, {"size", {1.0, 0.8}}}}}});
        AddItem("mug", {{{"x", 12}, {"y", 6}, {"collider", {{"type", "circle"}, {"radius", 0.7}}}}});
        AddItem("lamp", {{{"x", 16}, {"y", 6}, {"collider", {{"type", "circle"}, {"radius", 0.7}}}}});
        // Placeholder text is enough, since the build succeeds with it. The manifest names .svg
        // sources, but only the .png files beside the scene are made.
        for (const char* f : {"background.png", "foreground.png", "prompt.png"})
            Write(_out / f, "png");
    }
    void TearDown() override { fs::remove_all(_root); }

    void AddItem(const std::string& id, json instances) {
        _manifest["items"].push_back({{"id", id},
                                      {"file", "items/" + id + ".svg"},
                                      {"icon", "icons/" + id + ".svg"},
                                      {"size", {1, 1}},
                                      {"instances", instances}});
        Write(_out / "items" / (id + ".png"), "png");
        Write(_out / "icons" / (id + ".png"), "png");
    }
    // Writes the manifest anew each time, so edits made before the call take effect. `extra` is
    // appended to the command line as it is.
    RunResult Build(const std::string& extra = "") {
        Write(_src / "level.json", _manifest.dump());
        return RunBuilder(_src.string() + " --out " + _out.string() + " " + extra);
    }
    // Writes a catalogue holding just this record, under the level's own id, and returns the
    // option that passes it to Build.
    std::string Catalogue(const json& record) {
        fs::path p = _root / "catalogue.json";
        json rec = record;
        rec["id"] = kId;
        Write(p, json{{"datas", json::array({rec})}}.dump());
        return "--catalogue " + p.string();
    }
    fs::path ScenePath() const { return _out / (std::string(kId) + ".scene"); }
    // Parsing throws if there is no scene file, so call this only after a build that succeeded.
    json Scene() const { return json::parse(std::ifstream(ScenePath())); }

    static constexpr const char* kId = "l09_pantry_theme";
    fs::path _root, _src, _out;
    json _manifest;
};

// Returns the fields of the first component of that type, or null. The pointer leads into `obj`,
// which must outlive it.
const json* Component(const json& obj, const std::string& type) {
    for (const auto& c : obj["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

TEST_F(LevelBuilderTest, WritesTheSceneTheGameLoads) {
    auto r = Build();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json s = Scene();
    // The order matters below: scene data first, then the layers, then the treasures.
    ASSERT_EQ(s["objects"].size(), 3u);
    const json* data = Component(s["objects"][0], "RadaVevSceneData");
    ASSERT_TRUE(data);
    EXPECT_EQ((*data)["cameraSize"], 5);
    EXPECT_EQ((*data)["mapRightTop"], json({20, 10}));
    const std::string prefix = std::string("Assets/VantorelleGame/LevelSources/") + kId + "/";
    // One icon per type in manifest order, so the key appears once despite its two instances, with
    // .svg turned into .png.
    EXPECT_EQ((*data)["treasureSprites"],
              json({prefix + "icons/key.png", prefix + "icons/mug.png", prefix + "icons/lamp.png"}));
    EXPECT_EQ((*data)["promptTexture"], prefix + "prompt.png");

    const json& layers = s["objects"][1]["children"];
    // Two of the three manifest layers, as the items layer has no picture. The first sits at the
    // middle of the map: from (0, 0) to (20, 10) that is (10, 5).
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]["transform"]["position"], json({10.0, 5.0, 0}));
    EXPECT_EQ((*Component(layers[1], "SpriteRenderer"))["sortingOrder"], 30);

    const json& items = s["objects"][2]["children"];
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]["name"], "key");
    EXPECT_EQ(items[0]["transform"]["rotation"], 30);
    ASSERT_TRUE(Component(items[0], "InteractionItem"));
    // Authored in world units at the instance's scale; the engine scales colliders with the object.
    const json* circle = Component(items[0], "CircleCollider2D");
    ASSERT_TRUE(circle);
    // The key's scale is 2, so radius 1.2 becomes 0.6 and offset 0.4 becomes 0.2. The offset is
    // not turned by the 30 degree rotation.
    EXPECT_DOUBLE_EQ((*circle)["radius"].get<double>(), 0.6);
    EXPECT_DOUBLE_EQ((*circle)["offset"][0].get<double>(), 0.2);
    // The first key names no z and takes the layer's 20; the second has its own z of 5.
    EXPECT_EQ((*Component(items[0], "SpriteRenderer"))["sortingOrder"], 20);
    EXPECT_EQ((*Component(items[1], "SpriteRenderer"))["sortingOrder"], 5);
    EXPECT_EQ((*Component(items[1], "BoxCollider2D"))["size"], json({1.0, 0.8}));
    EXPECT_EQ(items[3]["name"], "lamp");
}

TEST_F(LevelBuilderTest, RefusesLevelsThatBreakTheContractAndWritesNothing) {
    // Shows that the unbroken source builds, so each refusal below comes from its one change.
    ASSERT_EQ(Build().exitCode, 0);
    struct Case {
        const char* what;
        // Damages the fixture and returns extra builder options, empty when there are none.
        std::function<std::string(LevelBuilderTest&)> breakIt;
        const char* message;
    } cases[] = {
        {"icon missing",
         [](LevelBuilderTest& t) {
             // Here the manifest still lists the icon and the file is gone; the next case is the
             // reverse, with the file present and the entry removed.
             fs::remove(t._out / "icons" / "mug.png");
             return std::string();
         },
         "treasure 'mug': icon"},
        {"no icon listed",
         [](LevelBuilderTest& t) {
             t._manifest["items"][2].erase("icon");
             return std::string();
         },
         "treasure 'lamp' has no icon in treasureSprites"},
        {"instance without collider",
         [](LevelBuilderTest& t) {
             t._manifest["items"][1]["instances"][0].erase("collider");
             return std::string();
         },
         "instance of 'mug' has no collider"},
        {"fewer instances than the record",
         [](LevelBuilderTest& t) {
             // Two keys, a mug and a lamp make 4 instances, one short of the 5 asked for.
             return t.Catalogue({{"level_play_type", 4}, {"level_type_param", "5"}});
         },
         "SingleDisplay asks for 5 instances but the scene has 4"},
        {"a stage with more types than the scene",
         [](LevelBuilderTest& t) {
             // The part after # is the second stage, whose 4 types exceed the scene's key, mug and
             // lamp.
             return t.Catalogue({{"level_play_type", 2}, {"level_type_param", "2*1#4*1"}});
         },
         "stage 2 asks for 4 types but the scene has 3"},
        {"nothing to find",
         [](LevelBuilderTest& t) {
             // No catalogue is passed in this case, so the manifest's own display record is what
             // gets judged.
             t._manifest["display"]["level_type_param"] = "x";
             return std::string();
         },
         "leaves nothing to find"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the scene of the earlier build too; without that, the check that no scene exists
        // would fail on a leftover. It has to come before breakIt, whose changes it would undo.
        SetUp();
        std::string extra = c.breakIt(*this);
        auto r = Build(extra);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // Python also exits with 1 on an uncaught exception, so the message is what proves the
        // intended refusal.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(ScenePath()));
    }
}

TEST_F(LevelBuilderTest, TheFirstLevelOfACatalogueMayNeitherTimeOutNorRunOutOfMisses) {
    // Level 0 is played under the first-level tutorial; a limit there could fail the tutorial.
    struct Case {
        const char* what;
        // Merged over the base record. The number 0 means no limit, while the string "0" is
        // refused.
        json limits;
        // False puts another level ahead in the catalogue, moving the tested one to index 1, where
        // limits are allowed.
        bool first;
        const char* message; // null: builds
    } cases[] = {
        {"a time limit on level 0", {{"time", 120}}, true, "may have no time limit, but time is 120"},
        {"a miss limit on level 0", {{"life", 3}}, true, "may have no miss limit, but life is 3"},
        {"a limit that is not a number", {{"time", "0"}}, true, "may have no time limit"},
        {"no limits on level 0", {{"time", 0}, {"life", 0}}, true, nullptr},
        {"both limits on a later level", {{"time", 120}, {"life", 3}}, false, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        json rec = {{"id", kId}, {"level_play_type", 1}, {"level_type_param", "4"}};
        rec.update(c.limits);
        json datas = json::array();
        if (!c.first)
            datas.push_back({{"id", "l01_other_normal"}, {"level_play_type", 1}, {"level_type_param", "1"}});
        datas.push_back(rec);
        fs::path cat = _root / "catalogue.json";
        Write(cat, json{{"datas", datas}}.dump());
        auto r = Build("--catalogue " + cat.string());
        if (!c.message) {
            EXPECT_EQ(r.exitCode, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(ScenePath()));
    }
}

TEST_F(LevelBuilderTest, ChecksAHandMadeSceneFile) {
    ASSERT_EQ(Build().exitCode, 0);
    json s = Scene();
    fs::path assets = _root / "gen";
    // The sprites resolve as Assets/<path> under --assets; the fixture's live under gen/<id>.
    fs::path served = _root / "assets" / "VantorelleGame" / "LevelSources";
    fs::create_directories(served);
    // The link lets the scene's sprite paths, which contain LevelSources and the id, reach the
    // built files without copying them. Its parent folder must exist first.
    fs::create_directory_symlink(_out, served / kId);
    // Writes the given scene to a separate folder under the usual file name and runs the builder
    // in check mode, leaving the built scene untouched.
    auto check = [&](const json& scene) {
        Write(_root / "check" / (std::string(kId) + ".scene"), scene.dump());
        return RunBuilder("--check " + (_root / "check" / (std::string(kId) + ".scene")).string() + " --assets " +
                   (_root / "assets").string());
    };
    // The unchanged scene has to pass first, so that the failures below can be put down to the
    // edits.
    auto ok = check(s);
    EXPECT_EQ(ok.exitCode, 0) << ok.output;

    json noData = s;
    noData["objects"].erase(0);
    auto r = check(noData);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("no RadaVevSceneData"), std::string::npos) << r.output;

    json bare = s;
    auto& comps = bare["objects"][2]["children"][3]["components"];
    // Relies on the collider being the last component the builder writes; the expected message
    // confirms it was the one removed.
    comps.erase(comps.size() - 1); // the lamp's collider
    r = check(bare);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Treasures/lamp: instance of 'lamp' has no collider"), std::string::npos)
        << r.output;
}

} // namespace
