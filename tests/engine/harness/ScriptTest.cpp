/*
 * Drives the script harness from JSON text to its visible effects: parsed actions, injected
 * touches, written files, log messages and exit codes. Parser tests need no engine; the rest use a
 * fixture that starts a headless 200x100 engine, writes a script to a temporary folder and hands
 * it to the harness. A run goes from Start through Engine::Run to Finish, which reports the final
 * exit code. Script screen coordinates count down from the top while input positions count up from
 * the bottom, so several expected values are flipped by the screen height. Resolvers, the camera
 * provider and dump sections are process-wide and are removed after each fixture test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/harness/Script.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/harness/StateDump.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Script, BadLinesAreRejectedNamingTheLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"{\"frame\": 1, \"tap\": \"screen:1,2\"}\nnot json", "line 2: not valid JSON"},
        {"{\"tap\": \"screen:1,2\"}", "line 1: needs \"frame\""},
        {"{\"frame\": -3, \"tap\": \"screen:1,2\"}", "line 1: needs \"frame\""},
        {"{\"frame\": 1.5, \"tap\": \"screen:1,2\"}", "line 1: needs \"frame\""},
        {"{\"frame\": 1}", "line 1: needs one action"},
        {"{\"frame\": 1, \"tap\": \"screen:1,2\", \"key\": \"back\"}", "line 1: has more than one action"},
        {"{\"frame\": 1, \"tapp\": \"screen:1,2\"}", "line 1: unknown key \"tapp\""},
        {"\n\n{\"frame\": 1, \"tap\": \"button:Play\"}", "line 3: target \"button:Play\" must start with"},
        {"{\"frame\": 1, \"tap\": \"screen:1\"}", "needs two numbers: screen:x,y"},
        {"{\"frame\": 1, \"tap\": \"world:a,b\"}", "needs two numbers: world:x,y"},
        {"{\"frame\": 1, \"tap\": \"ui:\"}", "names nothing after \"ui:\""},
        {"{\"frame\": 1, \"tap\": 5}", "\"tap\" must be a target string"},
        {"{\"frame\": 1, \"drag\": {\"from\": \"screen:1,2\"}}", "\"drag\" needs"},
        {"{\"frame\": 1, \"drag\": {\"from\": \"screen:1,2\", \"to\": \"screen:3,4\", \"frames\": 0}}",
         "\"frames\" must be a whole number from 1"},
        {"{\"frame\": 1, \"drag\": {\"from\": \"screen:1,2\", \"to\": \"screen:3,4\", \"speed\": 2}}",
         "\"drag\" has an unknown key \"speed\""},
        {"{\"frame\": 1, \"pinch\": {\"at\": \"screen:1,2\", \"scale\": 0}}",
         "\"pinch.scale\" must be a number above 0"},
        {"{\"frame\": 1, \"key\": \"home\"}", "\"key\" must be \"back\""},
        {"{\"frame\": 1, \"shot\": \"\"}", "\"shot\" needs a file name"},
        {"{\"frame\": 1, \"dump\": 3}", "\"dump\" needs a file name"},
        {"{\"frame\": 1, \"crash\": false}", "\"crash\" must be true"},
        {"[1, 2]", "line 1: expected a JSON object"},
    };
    for (const Case& c : cases) {
        // Fresh outputs for each case keep one case's message from satisfying the next.
        std::vector<ScriptAction> out;
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(Script, EveryActionParsesAndRunsInFrameOrder) {
    // File order is deliberately not frame order: the frames read 9, 2, 2, 0, 5, 6, 7. The blank
    // third line still counts, so the tap at frame 0 sorts to the front yet keeps line number 5.
    std::string text = R"({"frame": 9, "dump": "d.json"}
{"frame": 2, "drag": {"from": "ui:HomeView/Map", "to": "world:1.5,-2", "frames": 4}}

{"frame": 2, "pinch": {"at": "object:key", "scale": 0.5, "frames": 3}}
{"frame": 0, "tap": "screen:10,20"}
{"frame": 5, "key": "back"}
{"frame": 6, "shot": "s.png"}
{"frame": 7, "crash": true})";
    std::vector<ScriptAction> a;
    std::string error;
    ASSERT_TRUE(Script::Parse(text, a, error)) << error;
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[0].kind, ScriptAction::Kind::Tap);
    EXPECT_EQ(a[0].line, 5);
    EXPECT_EQ(a[1].kind, ScriptAction::Kind::Drag);
    EXPECT_EQ(a[1].target, "ui:HomeView/Map");
    EXPECT_EQ(a[1].to, "world:1.5,-2");
    EXPECT_EQ(a[1].frames, 4);
    EXPECT_EQ(a[2].kind, ScriptAction::Kind::Pinch); // same frame: file order
    EXPECT_FLOAT_EQ(a[2].scale, 0.5f);
    EXPECT_EQ(a[3].kind, ScriptAction::Kind::Key);
    EXPECT_EQ(a[4].file, "s.png");
    EXPECT_EQ(a[5].kind, ScriptAction::Kind::Crash);
    EXPECT_EQ(a[6].kind, ScriptAction::Kind::Dump);
}

namespace {

// Gives each test a fresh engine with an active scene and its own scratch folder, and undoes the
// global registrations afterwards.
class HarnessRun : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        AppConfig::Clear();
        // The window size fixes the arithmetic of the tests below: the centre is (100, 50), and a
        // y from the top becomes 100 - y from the bottom.
        AppConfig::Set("window", {{"width", 200}, {"height", 100}});
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("vt_harness_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        EngineOptions o;
        o.headless = true;
        Engine::Instance().Init(o);
        SceneManager::SetActiveScene(SceneManager::CreateScene("Main"));
    }
    // The script runner, target resolvers, camera provider and dump sections are reached through
    // static calls and would carry over into the next test. One provider also captures a raw
    // camera pointer, so it is dropped before the engine is reset.
    void TearDown() override {
        ScriptRunner::Stop();
        ScriptTargets::SetResolver("ui", nullptr);
        ScriptTargets::SetResolver("object", nullptr);
        ScriptTargets::SetWorldCameraProvider(nullptr);
        StateDump::RemoveSection("test");
        Engine::Instance().Reset();
        Input::Reset();
        Graphics::Shutdown();
        AppConfig::Clear();
        fs::remove_all(dir);
    }
    bool Start(const std::string& script) {
        fs::path p = dir / "script.jsonl";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Harness::Start reads it.
        std::ofstream(p) << script;
        LaunchOptions opts;
        opts.headless = true;
        opts.script = p.string();
        return Harness::Start(opts);
    }
    // Touches seen in the Update phase of every frame.
    void Watch() {
        // Adds one entry per frame, even when no finger is down, so seen[n] is frame n as long as
        // this is called before the first Run. The lambda holds the fixture pointer, so the engine
        // must not run frames after the fixture is gone.
        Engine::Instance().AddSystem(FramePhase::Update, [this] { seen.push_back(Input::touches()); });
    }
    fs::path dir;
    std::vector<std::vector<Touch>> seen;
};

} // namespace

TEST_F(HarnessRun, ScreenTargetsAreScreenshotPixels) {
    ASSERT_TRUE(Start(R"({"frame": 1, "tap": "screen:20,10"})"));
    Watch();
    // Three frames, 0 to 2, cover the time before the tap, its press and its release.
    Engine::Instance().Run(3);
    EXPECT_EQ(Harness::Finish(), 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].empty());
    ASSERT_EQ(seen[1].size(), 1u);
    EXPECT_EQ(seen[1][0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[1][0].position, (Vec2{20, 90})); // 10 px below the top of a 100 px screen
    ASSERT_EQ(seen[2].size(), 1u);
    EXPECT_EQ(seen[2][0].phase, TouchPhase::Ended);
}

TEST_F(HarnessRun, WorldTargetsGoThroughTheLevelCamera) {
    auto* main = GameObject::Create("Main");
    main->tag = "MainCamera";
    main->transform()->SetPosition({0, 0, -10});
    main->AddComponent<Camera>()->orthographicSize = 5;
    auto* level = GameObject::Create("Level");
    level->transform()->SetPosition({4, 2, -10});
    auto* levelCam = level->AddComponent<Camera>();
    levelCam->orthographicSize = 5;
    // Both targets lie one unit right of and above their intended camera, so both should land at
    // (110, 60). Through the main camera the second one, (5, 3), would land at (150, 80), which
    // shows whether the provider was used.
    ASSERT_TRUE(Start("{\"frame\": 0, \"tap\": \"world:1,1\"}\n{\"frame\": 2, \"tap\": \"world:5,3\"}"));
    Watch();
    Engine::Instance().Run(2);
    // Without a provider: the main camera. 10 px per unit around (100, 50).
    ASSERT_EQ(seen[0].size(), 1u);
    EXPECT_NEAR(seen[0][0].position.x, 110, 1e-3);
    EXPECT_NEAR(seen[0][0].position.y, 60, 1e-3);
    ScriptTargets::SetWorldCameraProvider([levelCam] { return levelCam; });
    // Frame numbering carries on across Run calls, so this runs frame 2. The provider was set
    // after Start, which works because a world target is resolved when its action runs, not when
    // the script is parsed.
    Engine::Instance().Run(1);
    ASSERT_EQ(seen[2].size(), 1u);
    EXPECT_NEAR(seen[2][0].position.x, 110, 1e-3);
    EXPECT_NEAR(seen[2][0].position.y, 60, 1e-3);
    nlohmann::json dump = StateDump::Build();
    EXPECT_EQ(dump["levelCamera"]["path"], "Level");
    EXPECT_EQ(dump["levelCamera"]["orthographicSize"], 5.0);
    EXPECT_EQ(dump["screen"]["width"], 200);
}

TEST_F(HarnessRun, UnresolvedTargetFailsTheRunAndNamesIt) {
    LogCapture log;
    ASSERT_TRUE(
        Start("{\"frame\": 0, \"tap\": \"screen:5,5\"}\n{\"frame\": 1, \"tap\": \"ui:HomeView/btn_play\"}\n"
              "{\"frame\": 2, \"tap\": \"screen:5,5\"}"));
    // Ten frames are asked for but two run: frame 0 taps, frame 1 fails to resolve and requests
    // quit. The third action is therefore never reached.
    int64_t ran = Engine::Instance().Run(10);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(Engine::Instance().QuitRequested());
    EXPECT_EQ(Engine::Instance().ExitCode(), ScriptRunner::FailureExitCode);
    // Finish must pass on the failure code, so a caller that looks at nothing else still sees the
    // failed run.
    EXPECT_EQ(Harness::Finish(), ScriptRunner::FailureExitCode);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Script line 2: target \"ui:HomeView/btn_play\" did not resolve"));
}

TEST_F(HarnessRun, PluggedResolversPlaceTargetsOrSayWhyNot) {
    // A resolver either returns a position in input coordinates or returns nullopt and fills in
    // why, which is appended to the error text.
    ScriptTargets::SetResolver("object",
                               [](const std::string& name, std::string& why) -> std::optional<Vec2> {
                                   if (name == "key") return Vec2{50, 25};
                                   if (name == "far") return Vec2{5000, 25};
                                   why = "no active object named \"" + name + "\"";
                                   return std::nullopt;
                               });
    Vec2 p;
    std::string error;
    ASSERT_TRUE(ScriptTargets::Resolve("object:key", p, error)) << error;
    EXPECT_EQ(p, (Vec2{50, 25}));
    EXPECT_FALSE(ScriptTargets::Resolve("object:ghost", p, error));
    EXPECT_EQ(error, "target \"object:ghost\" did not resolve: no active object named \"ghost\"");
    EXPECT_FALSE(ScriptTargets::Resolve("object:far", p, error));
    // The resolver returned y = 25 from the bottom, while the message uses script coordinates: 100
    // - 25 = 75. The bounds check applies to plugged resolvers too, so a resolver need not do its
    // own.
    EXPECT_EQ(error, "target \"object:far\" did not resolve: it lies at 5000,75, outside the 200x100 screen");
    // No camera exists in this test and no provider is set, so a world position has nothing to
    // project it.
    EXPECT_FALSE(ScriptTargets::Resolve("world:0,0", p, error));
    EXPECT_EQ(error, "target \"world:0,0\" did not resolve: no camera draws the level");
}

TEST_F(HarnessRun, ShotsAndDumpsAreWrittenOnTheirFrames) {
    // The section reads the frame counter when it is called, so finding 2 in the file shows that
    // the callback ran during the dump's own frame and not at registration.
    StateDump::AddSection("test", [] { return nlohmann::json{{"frame seen", Time::frameCount}}; });
    auto* cam = GameObject::Create("Cam");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = {1, 0, 0, 1};
    fs::path shot = dir / "s.png", dump = dir / "d.json";
    ASSERT_TRUE(Start("{\"frame\": 1, \"shot\": \"" + shot.string() + "\"}\n{\"frame\": 2, \"dump\": \"" +
                      dump.string() + "\"}"));
    // Frames 0 to 2 run, just enough to reach the dump on frame 2.
    Engine::Instance().Run(3);
    EXPECT_EQ(Harness::Finish(), 0);
    auto tex = Texture::LoadFromFile(shot.string());
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 200);
    EXPECT_EQ(tex->height(), 100);
    std::ifstream in(dump);
    // With exceptions turned off, broken JSON gives a discarded value, which the next line turns
    // into an ordinary test failure.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["frame"], 2);
    EXPECT_EQ(j["test"]["frame seen"], 2);
    EXPECT_EQ(j["screen"]["safeArea"], nlohmann::json::array({0, 0, 200, 100}));
}

TEST_F(HarnessRun, ActionsPastTheLastFrameFailTheRun) {
    LogCapture log;
    ASSERT_TRUE(Start(R"({"frame": 50, "key": "back"})"));
    // Five frames end at frame 4, far short of 50. Nothing fails during the run itself; the
    // leftover action is reported by Finish, so skipping Finish would hide it.
    Engine::Instance().Run(5);
    EXPECT_EQ(Harness::Finish(), ScriptRunner::FailureExitCode);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Script line 1: key at frame 50 never ran; the run ended after frame 4"));
}

TEST_F(HarnessRun, BadScriptFileStopsTheStart) {
    LogCapture log;
    // The target prefix is checked while parsing, so an unknown one stops the start before any
    // frame runs. The message carries the file name as well as the line.
    EXPECT_FALSE(Start(R"({"frame": 1, "tap": "pixel:3,4"})"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "script.jsonl line 1: target \"pixel:3,4\" must start with"));
    LaunchOptions opts;
    opts.headless = true;
    opts.script = (dir / "missing.jsonl").string();
    EXPECT_FALSE(Harness::Start(opts));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read the script"));
}

TEST_F(HarnessRun, ScreenshotOfTheLastFrame) {
    auto* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
    LaunchOptions opts;
    opts.headless = true;
    opts.screenshot = (dir / "last.png").string();
    ASSERT_TRUE(Harness::Start(opts));
    Engine::Instance().Run(2);
    EXPECT_EQ(Harness::Finish(), 0);
    EXPECT_TRUE(fs::exists(dir / "last.png"));
    // Start accepts a path whose folder does not exist. The failure shows up as exit code 1 from
    // Finish, once the picture has to be written.
    opts.screenshot = (dir / "no/such/dir/x.png").string();
    ASSERT_TRUE(Harness::Start(opts));
    Engine::Instance().Run(1);
    EXPECT_EQ(Harness::Finish(), 1);
}

using HarnessRunDeathTest = HarnessRun;

// GoogleTest runs suites whose names end in DeathTest before the others, hence the alias of the
// fixture.
TEST_F(HarnessRunDeathTest, CrashEndsTheProcessAtOnce) {
    // This style re-executes the test binary for the child process, so SetUp runs again there and
    // the child does not inherit a forked copy of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // If the crash action did nothing, the block would reach std::exit(0) and the child would end
    // with 0 instead of the crash code.
    EXPECT_EXIT(
        {
            Start(R"({"frame": 1, "crash": true})");
            Engine::Instance().Run(5);
            std::exit(0);
        },
        ::testing::ExitedWithCode(ScriptRunner::CrashExitCode), "");
}
