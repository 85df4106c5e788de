// A game run with the level controller's surroundings: the framework host, the game records, the
// game root's level camera ("GameRoot/GameCamera"), and the screens of the layers above replaced by a
// recorder of the views asked for. Levels are small generated fixtures: a scene with its scene data,
// treasure instances with colliders and icons, packed and scrambled like a downloaded level bundle.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "delivery/XOREncryptionStream.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/XorCipher.h"
#include "engine/core/AppConfig.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "game/data/RandomUtil.h"
#include "game/data/support/GameFixture.h"
#include "game/level/LevelCameraViewHandler.h"
#include "game/level/LevelLinks.h"
#include "game/level/RadaVevLevelController.h"
#include "game/level/StageDisplayGamePlay.h"

namespace vt_level {

// One treasure type of a fixture level: its id and where its instances stand.
struct FixtureType {
    // Serves as the object name, the icon's file name and the key under which the controller
    // groups the instances.
    std::string id;
    std::vector<engine::Vec2> at;
    // False leaves the icon out of both the scene's sprite list and the bundle, so the two stay in
    // step.
    bool icon = true;
};

// A picture of the map under the treasures: a sprite of its own in the scene, packed with it.
struct FixtureLayer {
    std::string name;
    // The size in pixels of the picture generated for this layer.
    int width = 0, height = 0;
    int sortingOrder = 0;
};

// Describes a level before it is packed. The defaults give five types with nine instances on a map
// of 20 by 30 units, and many expected numbers in the tests follow from them, so changing a
// default means changing those too.
struct FixtureLevel {
    // Names the asset folder, the scene and the bundle file. Two levels with the same id in one
    // test overwrite each other's bundle.
    std::string id = "l90_fixture_normal";
    std::vector<FixtureLayer> layers;
    engine::Vec2 leftBottom{0, 0};
    engine::Vec2 rightTop{20, 30};
    float cameraSize = 8;
    // False omits the SceneData object, and with it the camera size, the map corners and the icon
    // list.
    bool sceneData = true;
    // False leaves the treasures without a collider, while the InteractionItem component stays.
    bool colliders = true;
    std::vector<FixtureType> types = {
        {"key", {{2, 2}, {6, 2}, {10, 2}}}, {"mug", {{2, 8}, {6, 8}}}, {"lamp", {{10, 8}}},
        {"book", {{2, 14}, {6, 14}}},       {"clock", {{10, 14}}},
    };
    // Adds up the positions of all types; the defaults give 3 + 2 + 1 + 2 + 1 = 9.
    int InstanceCount() const {
        int n = 0;
        for (auto& t : types)
            n += static_cast<int>(t.at.size());
        return n;
    }
};

// Base for tests that run the real level controller. The controller's requests to other screens
// end in the recorder members, which a test may clear between phases to look at one phase alone.
class LevelFixture : public GameFixture {
public:
    struct Call {
        std::string what; // "open", "openAsync", "close"
        std::string view;
        UIArgs args;
    };

    void SetUp() override {
        GameFixture::SetUp();
        engine::AppConfig::Set("cdn.origin", "http://127.0.0.1:9");
        LoadRecords();
        // Fixed seeds make the random choice of treasures the same on each run, both for the
        // general generator and for the stage mode's own seed source.
        RandomUtil::SetSeed(7);
        StageDisplayGamePlay::SeedSource = [] { return int64_t{1234}; };
        MakeGameCamera();
        LevelLinks::Backend b;
        b.openSync = [this](const std::string& v, const UIArgs& a) { calls.push_back({"open", v, a}); };
        // This lambda is a coroutine, so it takes its arguments by value: they are kept in its
        // frame and stay valid if the task outlives the call.
        b.openAsync = [this](std::string v, UIArgs a) -> engine::Task<void> {
            // Noted before the throw, so a screen that failed to open still appears in the list of
            // calls.
            calls.push_back({"openAsync", v, a});
            if (v == failingView) throw std::runtime_error(v + " template is broken");
            co_return;
        };
        b.close = [this](const std::string& v) { calls.push_back({"close", v, {}}); };
        b.setPreviewCamera = [this](engine::Camera* c) { previewCamera = c; };
        b.tryShowInterAD = [this](const std::string& cat) { interstitials.push_back(cat); };
        // The installed lambdas hold a pointer to this fixture, which is why TearDown must reset
        // the backend before the fixture is gone.
        LevelLinks::SetBackend(b);
    }
    void TearDown() override {
        // Asks first whether an instance exists, then unloads through it while the backend and the
        // engine are still there. The task stays alive for the three frames that carry the
        // unloading out, and only then is the controller destroyed.
        if (RadaVevLevelController::HasInstance()) {
            auto unload = RadaVevLevelController::Instance().UnloadLevel(true);
            Frames(3);
        }
        RadaVevLevelController::DestroyInstance();
        LevelLinks::ResetBackend();
        StageDisplayGamePlay::SeedSource = nullptr;
        // These are static values that outlast a test, so they are put back by hand; otherwise a
        // zoom limit or flag changed in one test would leak into the next.
        LevelCameraViewHandler::SetLevelCameraHandlerState(false, false, false);
        LevelCameraViewHandler::IsCanCheckClickHint = true;
        LevelCameraViewHandler::IsTutorialScale = false;
        LevelCameraViewHandler::maxScaleSize = 12;
        LevelCameraViewHandler::minScaleSize = 6;
        GameFixture::TearDown();
    }

    // Also called by tests that destroyed the camera. The size 5 differs from the 8 of the default
    // level, so reading 8 afterwards proves that the load set it.
    void MakeGameCamera() {
        engine::GameObject* root = engine::GameObject::Create("GameRoot");
        engine::GameObject* go = engine::GameObject::Create("GameCamera", root->transform());
        camera = go->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
    }

    // Makes a plain PNG with the value 180 in all four channels. The writer works on files, so the
    // bytes take a detour through a temporary file, once per size; later calls return a copy from
    // the cache.
    static std::vector<uint8_t> Png(int w, int h) {
        static std::map<std::pair<int, int>, std::vector<uint8_t>> cache;
        auto& bytes = cache[{w, h}];
        if (bytes.empty()) {
            std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 180);
            // The process id in the name keeps test processes running side by side from using the
            // same file.
            auto path = std::filesystem::temp_directory_path() /
                        ("vt_level_png_" + std::to_string(::getpid()) + "_" + std::to_string(w) + ".png");
            engine::WritePng(path.string(), w, h, px.data());
            std::ifstream f(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(f), {});
            std::filesystem::remove(path);
        }
        return bytes;
    }

    // Builds the scene as JSON. The sprite paths written here must match the names WriteBundle
    // packs the pictures under, since that is how the loaded scene finds them.
    static nlohmann::json SceneOf(const FixtureLevel& level) {
        using nlohmann::json;
        const std::string prefix = "Assets/VantorelleGame/LevelSources/" + level.id + "/";
        json icons = json::array();
        json items = json::array();
        for (auto& t : level.types) {
            if (t.icon) icons.push_back(prefix + "icons/" + t.id + ".png");
            for (auto p : t.at) {
                json comps = json::array({{{"type", "InteractionItem"}}});
                if (level.colliders)
                    comps.push_back({{"type", "CircleCollider2D"}, {"fields", {{"radius", 0.7}}}});
                // Instances of one type share its name and differ only in position, so "key"
                // appears three times in the default level.
                items.push_back(
                    {{"name", t.id}, {"transform", {{"position", {p.x, p.y, 0}}}}, {"components", comps}});
            }
        }
        json objects = json::array();
        if (level.sceneData)
            objects.push_back({{"name", "SceneData"},
                               {"components",
                                {{{"type", "RadaVevSceneData"},
                                  {"fields",
                                   {{"cameraSize", level.cameraSize},
                                    {"mapLeftBottom", {level.leftBottom.x, level.leftBottom.y}},
                                    {"mapRightTop", {level.rightTop.x, level.rightTop.y}},
                                    {"treasureSprites", icons}}}}}}});
        // Written even when there are no types, which gives a scene with an empty Treasures
        // object.
        objects.push_back({{"name", "Treasures"}, {"children", items}});
        json layers = json::array();
        for (const FixtureLayer& l : level.layers)
            layers.push_back(
                {{"name", l.name},
                 {"components",
                  {{{"type", "SpriteRenderer"},
                    {"fields", {{"sprite", prefix + l.name + ".png"}, {"sortingOrder", l.sortingOrder}}}}}}});
        // The Map object exists only for levels with layers, so the default level has none.
        if (!layers.empty()) objects.push_back({{"name", "Map"}, {"children", layers}});
        return {{"version", 1}, {"objects", objects}};
    }

    // Packs the level like the content pipeline and writes it scrambled where downloads go; returns its path.
    std::string WriteBundle(const FixtureLevel& level, bool withScene = true) {
        engine::BundleWriter w;
        const std::string prefix = "Assets/VantorelleGame/LevelSources/" + level.id + "/";
        // Without the scene the icons are still packed: the bundle opens normally and just has no
        // scene in it.
        if (withScene) {
            std::string scene = SceneOf(level).dump();
            w.Add(prefix + level.id + ".scene", std::vector<uint8_t>(scene.begin(), scene.end()));
        }
        for (auto& t : level.types)
            if (t.icon) w.Add(prefix + "icons/" + t.id + ".png", Png(8, 8));
        for (const FixtureLayer& l : level.layers)
            w.Add(prefix + l.name + ".png", Png(l.width, l.height));
        std::vector<uint8_t> bytes = w.Finish();
        // Scrambles the finished bundle in place, with the same key the delivery stream uses. It
        // has to be the last step before writing, as it covers the whole packed file.
        engine::XorCipher::Apply(bytes.data(), bytes.size(), XOREncryptionStream::KEY());
        std::filesystem::path p = std::filesystem::path(dataDir) / "bundles" / (level.id + ".bundle");
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    // Zero for time or life means the level has no such limit.
    static std::shared_ptr<MainDBItemConfig> Record(const std::string& id, LevelPlayType type,
                                                    const std::string& param, int time = 0, int life = 0) {
        auto r = std::make_shared<MainDBItemConfig>();
        r->id = id;
        r->level_play_type = type;
        r->level_type_param = param;
        r->time = time;
        r->life = life;
        return r;
    }

    // Runs frames until the task completes (at most `limit`), then its result.
    template <class T> static T Await(engine::Task<T>& task, int limit = 200) {
        // The limit stops a task that never finishes from hanging the run. 200 frames are a little
        // over three seconds of game time, enough for the one-second wait of the loading screen.
        for (int i = 0; i < limit && !task.IsCompleted(); ++i)
            engine::Engine::Instance().RunFrame();
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }
    static void Await(engine::Task<void>& task, int limit = 200) {
        for (int i = 0; i < limit && !task.IsCompleted(); ++i)
            engine::Engine::Instance().RunFrame();
        EXPECT_TRUE(task.IsCompleted());
        task.GetResult();
    }

    // Loads a fixture level as the home screen's Play would (no loading screen).
    bool Load(const FixtureLevel& level, LevelPlayType type, const std::string& param, int time = 0,
              int life = 0) {
        std::string path = WriteBundle(level);
        auto task =
            Controller().LoadTinyLevel(Record(level.id, type, param, time, life), path, false, false, false);
        // Await takes the task by reference, so it needs a named variable that lives until the
        // load is done.
        return Await(task);
    }

    static RadaVevLevelController& Controller() { return RadaVevLevelController::Instance(); }

    // Picks the views of one kind of call and keeps their order, for tests where the other kinds
    // do not matter.
    std::vector<std::string> Views(const std::string& what) const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.what == what) out.push_back(c.view);
        return out;
    }
    // Gives the full sequence as text such as "open:HomeView", so one comparison covers both the
    // calls and their order. Arguments are left out and have to be checked through calls.
    std::vector<std::string> CallLine() const {
        std::vector<std::string> out;
        for (auto& c : calls)
            out.push_back(c.what + ":" + c.view);
        return out;
    }

    // A test that destroys the camera must set this to null, as the checks before MakeGameCamera
    // depend on it.
    engine::Camera* camera = nullptr;
    // The camera last handed to the preview hook.
    engine::Camera* previewCamera = nullptr;
    std::vector<Call> calls;
    std::vector<std::string> interstitials;
    // The view whose asynchronous open throws; synchronous opens ignore it.
    std::string failingView;
};

} // namespace vt_level
