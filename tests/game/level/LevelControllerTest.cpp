/*
 * Drives the level controller through whole runs: load, preview, play, win, loss, countdown and
 * unload, against generated level bundles. The tests act through the controller and its model, run
 * engine frames until the returned task completes, then look at what is left: scenes, cached
 * bundles, the recorded screen calls, progress values and captured log text. A load takes a record
 * and a bundle path, and the record's play type and parameter decide what there is to find. One
 * frame counts as a sixtieth of a second, which is how frame counts turn into seconds here.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "delivery/AssetBundleMgr.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/harness/StateDump.h"
#include "engine/physics/ColliderProbe.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerData.h"
#include "game/level/AllDisplayGamePlay.h"
#include "game/level/LevelHarness.h"

using namespace vt_level;
using engine::LogCapture;

namespace {

// Adds two probes to the level fixture: the load progress values in the order they were raised,
// and a count of the treasures still switched on in the scenes.
class LevelControllerTest : public LevelFixture {
public:
    // Gives the lambdas of the failure table, which get only a reference to the test, a way to the
    // data directory.
    std::string Dir() const { return dataDir; }
    void SetUp() override {
        LevelFixture::SetUp();
        // Progress leaves the controller as an event, so recording every value lets a test compare
        // the exact sequence and not just the last number.
        App::Event()->AddEvent(GameConst::Event_LevelLoading_ProgressChange,
                               EventDelegate<float>([this](float v) { progress.push_back(v); }));
    }
    // Counts by object name over all loaded scenes. Inactive children are asked for too and then
    // filtered by their own active flag, so an item under a hidden parent still counts. On an
    // untouched fixture level Visible("key") is 3.
    int Visible(const std::string& id) const {
        int n = 0;
        for (auto* s : engine::SceneManager::AllScenes())
            for (auto* r : s->GetRootGameObjects())
                for (auto* item : r->GetComponentsInChildren<Map::InteractionItem>(true))
                    if (item->gameObject()->name == id && item->gameObject()->activeSelf()) ++n;
        return n;
    }
    std::vector<float> progress;
};

// Walks one plain level from load to unload. The parameter "9" equals the number of instances in
// the fixture, so nothing is thinned out and the counts below are those of the scene itself.
TEST_F(LevelControllerTest, LoadsTheBundleSceneFramesTheCameraGroupsTreasuresAndUnloads) {
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9"));
    auto& c = Controller();
    engine::Scene* scene = engine::SceneManager::GetSceneByName(level.id);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->path(), "Assets/VantorelleGame/LevelSources/" + level.id + "/" + level.id + ".scene");
    EXPECT_EQ(c.LevelScenePath(), scene->path());
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2); // beside the game's own scene

    // The camera lands in the middle of the map: the corners (0,0) and (20,30) give x = 10 and y =
    // 15. The size 8 comes from the scene data and replaces the 5 the fixture's camera starts
    // with.
    engine::Vec3 p = camera->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 15);
    EXPECT_FLOAT_EQ(p.z, -10);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
    EXPECT_TRUE(camera->enabled());
    ASSERT_NE(c.GetLevelCameraViewHandler(), nullptr);
    EXPECT_FALSE(c.GetLevelCameraViewHandler()->IsHandlerEnabled()); // until the level screen starts it
    EXPECT_EQ(previewCamera, camera);

    // Instances are grouped by object name, and the keys keep the order in which the types stand
    // in the scene, not alphabetical order.
    EXPECT_EQ(c.AllTreasures().Keys(), (std::vector<std::string>{"key", "mug", "lamp", "book", "clock"}));
    EXPECT_EQ(c.GetTreasureCount("key"), 3);
    EXPECT_EQ(c.GetTreasureCount("lamp"), 1);
    ASSERT_TRUE(c.GetTreasureSprite("mug"));
    EXPECT_EQ(c.GetTreasureSprite("mug")->name, "mug");
    ASSERT_TRUE(c.Model() && c.Model()->progress_model);
    EXPECT_EQ(c.Model()->progress_model->treasure_total_num, 9);
    // The record was made with time 0 and life 0, and a model without those limits has no time or
    // life part. Code that reads them must check for null first.
    EXPECT_FALSE(c.Model()->time_model);
    EXPECT_FALSE(c.Model()->life_model);
    EXPECT_NE(dynamic_cast<AllDisplayGamePlay*>(c.GamePlay()), nullptr);

    EXPECT_EQ(progress, (std::vector<float>{0.4f, 0.8f, 0.9f}));
    // The level screen is opened before the other two are closed. LoadingView is asked to close
    // even though this load did not open it, so closing a screen that is not open has to be
    // acceptable to the backend.
    EXPECT_EQ(CallLine(), (std::vector<std::string>{"openAsync:RadaVevLevelView", "close:LoadingView",
                                                    "close:HomeView"}));
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0].Get<RadaVevLevelType>(), RadaVevLevelType::normal);
    EXPECT_EQ(LocalData::Instance().current_level_play_count, 1);

    // With true the bundle leaves the cache as well as the scene leaving the engine. With false
    // the bundle stays usable, which the scene reuse test relies on.
    auto unload = c.UnloadLevel(true);
    Await(unload);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(level.id), nullptr);
    EXPECT_EQ(AssetBundleMgr::CachedCount(), 0u);
    EXPECT_TRUE(c.LevelId().empty());
    EXPECT_TRUE(c.AllTreasures().Empty());
    EXPECT_FALSE(c.Model());
    EXPECT_EQ(c.GamePlay(), nullptr);
    // The view handler outlives the level: the pointer can still be fetched after unloading, but
    // the handler is disabled.
    EXPECT_FALSE(c.GetLevelCameraViewHandler()->enabled());
}

// Nothing in the record marks a theme level except its id, so the changed id is what turns the
// type handed to the level screen into theme and adds the prompt at the end.
TEST_F(LevelControllerTest, ThemeLevelsOpenThePromptAndALoadingScreenWaitsASecond) {
    FixtureLevel level;
    level.id = "l91_fixture_theme";
    std::string path = WriteBundle(level);
    // The fourth argument asks for the loading screen. It adds open:LoadingView at the front and
    // the wait of a second; the fixture's own Load passes false and gets neither.
    auto task = Controller().LoadTinyLevel(Record(level.id, LevelPlayType::AllDisplay, "5"), path, false,
                                           true, false);
    int64_t start = engine::Time::frameCount;
    ASSERT_TRUE(Await(task));
    EXPECT_GE(engine::Time::frameCount - start, 60); // one second at the fixed step
    EXPECT_EQ(CallLine(),
              (std::vector<std::string>{"open:LoadingView", "openAsync:RadaVevLevelView", "close:LoadingView",
                                        "close:HomeView", "openAsync:LevelPromptsView"}));
    EXPECT_EQ(calls.back().args[0].Get<RadaVevLevelType>(), RadaVevLevelType::theme);
    // Five instances of nine are kept, drawn at random.
    EXPECT_EQ(Controller().AllTreasures().InstanceCount(), 5);
    // The controller's map and the scene must agree: the instances dropped from the map are also
    // switched off, so the visible objects add up to the same five.
    int visible = 0;
    for (auto& t : level.types)
        visible += Visible(t.id);
    EXPECT_EQ(visible, 5);
}

// Each row breaks the load at a different step and names the text it must log. The rows share one
// controller, so the test also proves that a failed load leaves it fit for the next one.
TEST_F(LevelControllerTest, AFailedStepIsLoggedTearsTheLevelDownAndOpensHome) {
    struct Case {
        const char* what;
        std::function<std::string(LevelControllerTest&, FixtureLevel&)> prepare;
        LevelPlayType type;
        std::string param;
        const char* log;
    } cases[] = {
        {"no bundle", [](LevelControllerTest& t, FixtureLevel&) { return t.Dir() + "/bundles/none.bundle"; },
         LevelPlayType::AllDisplay, "9", "Failed to load AssetBundle!"},
        {"no scene", [](LevelControllerTest& t, FixtureLevel& l) { return t.WriteBundle(l, false); },
         LevelPlayType::AllDisplay, "9", "Scene not found in the asset bundle!"},
        {"no scene data",
         [](LevelControllerTest& t, FixtureLevel& l) {
             // The scene is still packed and loads, but it has no SceneData object.
             l.sceneData = false;
             return t.WriteBundle(l);
         },
         LevelPlayType::AllDisplay, "9", "RadaVevSceneData not found!"},
        {"no camera",
         [](LevelControllerTest& t, FixtureLevel& l) {
             // Destroying the parent takes the camera with it. The fixture's pointer must be
             // cleared as well, since it would dangle otherwise and the loop below uses null as
             // the sign to build a new camera.
             engine::Object::DestroyImmediate(t.camera->transform()->parent()->gameObject());
             t.camera = nullptr;
             return t.WriteBundle(l);
         },
         LevelPlayType::AllDisplay, "9", "MainCamera not found!"},
        {"no treasures",
         [](LevelControllerTest& t, FixtureLevel& l) {
             // The Treasures object is still written, just without children, so this covers an
             // empty group.
             l.types.clear();
             return t.WriteBundle(l);
         },
         LevelPlayType::AllDisplay, "9", "not found Treasures in scene!"},
        {"too few instances", [](LevelControllerTest& t, FixtureLevel& l) { return t.WriteBundle(l); },
         LevelPlayType::AllDisplay, "10", "InitLevelData occur exception:\n地图宝藏数据少于配置宝藏数量!"},
        {"nothing to find", [](LevelControllerTest& t, FixtureLevel& l) { return t.WriteBundle(l); },
         LevelPlayType::SingleDisplay, "0", "nothing is left to find"},
        {"unreadable parameter", [](LevelControllerTest& t, FixtureLevel& l) { return t.WriteBundle(l); },
         LevelPlayType::AllDisplay, "all", "nothing is left to find"},
        {"unknown play type", [](LevelControllerTest& t, FixtureLevel& l) { return t.WriteBundle(l); },
         static_cast<LevelPlayType>(7), "9", "levelPlayType 7 is not a display mode"},
        {"broken stage parameter", [](LevelControllerTest& t, FixtureLevel& l) { return t.WriteBundle(l); },
         LevelPlayType::StageDisplay, "2*1#x", "is not <types>*<shown each>"},
        {"stage asks for more types than the scene has",
         [](LevelControllerTest& t, FixtureLevel& l) { return t.WriteBundle(l); },
         LevelPlayType::StageDisplay, "6*1", "asks for 6 treasure types but the level has 5"},
        {"level screen cannot open",
         [](LevelControllerTest& t, FixtureLevel& l) {
             // Makes the recorder throw from the asynchronous open, the last step of the load that
             // can fail here; by then the scene and the level data are in place and have to be
             // taken down again.
             t.failingView = "RadaVevLevelView";
             return t.WriteBundle(l);
         },
         LevelPlayType::AllDisplay, "9",
         "InitLevelData occur exception:\nRadaVevLevelView template is broken"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        if (!camera) MakeGameCamera();
        FixtureLevel level;
        calls.clear();
        // Cleared before prepare runs, because prepare may set it; a name left from an earlier row
        // would make that row's failure hide this one's.
        failingView.clear();
        std::string path = k.prepare(*this, level);
        LogCapture log;
        auto task = Controller().LoadTinyLevel(Record(level.id, k.type, k.param), path, false, true, false);
        EXPECT_FALSE(Await(task));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, k.log)) << k.log;
        auto line = CallLine();
        // The comparison steps back three entries from the end, so a shorter list has to stop the
        // test first.
        ASSERT_GE(line.size(), 3u);
        // Only the tail is compared, as the calls before it depend on how far the load came. For
        // the row where the level screen cannot open, the list is open:LoadingView,
        // openAsync:RadaVevLevelView and then these three, because the recorder notes a call
        // before it throws.
        EXPECT_EQ(std::vector<std::string>(line.end() - 3, line.end()),
                  (std::vector<std::string>{"open:HomeView", "close:LoadingView", "close:RadaVevLevelView"}));
        // Whatever step failed, the same clean state is required: no level id, scene, cached
        // bundle, model or treasures.
        EXPECT_TRUE(Controller().LevelId().empty());
        EXPECT_EQ(engine::SceneManager::GetSceneByName(level.id), nullptr);
        EXPECT_EQ(AssetBundleMgr::CachedCount(), 0u);
        EXPECT_FALSE(Controller().Model());
        EXPECT_TRUE(Controller().AllTreasures().Empty());
    }
    // A null record is refused with a logged error and a false result, not with an exception.
    LogCapture log;
    auto none = Controller().LoadTinyLevel(nullptr, "", false, true, false);
    EXPECT_FALSE(Await(none));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadTinyLevel levelItemConfig is null"));
}

// A preview brings the scene in without touching screens, progress or model. The load that follows
// picks up the finished preview and does only the remaining steps.
TEST_F(LevelControllerTest, APreviewLoadsWithoutScreensAndTheLoadThenOnlyCompletesIt) {
    FixtureLevel level;
    std::string path = WriteBundle(level);
    auto record = Record(level.id, LevelPlayType::AllDisplay, "4");
    int callbacks = 0;
    auto preview = Controller().PreviewLoadTinyLevel(record, path, false, [&] { ++callbacks; });
    EXPECT_TRUE(Controller().IsPreviewLoadingLevel(level.id));
    LogCapture log;
    // Asked while the first preview is still running. The second task ends with false and an
    // error, and the first goes on to succeed.
    auto second = Controller().PreviewLoadTinyLevel(record, path, false, nullptr);
    EXPECT_FALSE(Await(second));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "正在预加载相同关卡，不重复加载"));
    ASSERT_TRUE(Await(preview));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(Controller().HasPreviewLoadLevel(level.id));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(progress.empty());
    // The level camera stays off during a preview and is switched on by the real load further
    // down.
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(Controller().Model());
    EXPECT_EQ(Visible("key"), 3); // nothing thinned yet

    // Previewing a level that is already previewed succeeds at once in effect and still runs the
    // callback. An exception from the callback is logged and does not turn the result into a
    // failure.
    auto again = Controller().PreviewLoadTinyLevel(record, path, false, [&] {
        ++callbacks;
        throw std::runtime_error("preview frame gone");
    });
    EXPECT_TRUE(Await(again));
    EXPECT_EQ(callbacks, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "preview frame gone"));

    auto load = Controller().LoadTinyLevel(record, path, false, false, false);
    ASSERT_TRUE(Await(load));
    // A full load reports 0.4, 0.8 and 0.9. After a preview only the last is raised, since the
    // bundle and scene steps are already behind it.
    EXPECT_EQ(progress, std::vector<float>{0.9f});
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(Controller().PreviewState(), LevelPreviewState::success);
    // Thinning belongs to the load: the preview left all nine instances in place, and the
    // parameter "4" takes effect here.
    EXPECT_EQ(Controller().AllTreasures().InstanceCount(), 4);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
}

TEST_F(LevelControllerTest, ASceneAlreadyLoadedUnderItsPathIsReused) {
    FixtureLevel level;
    std::string path = WriteBundle(level);
    auto record = Record(level.id, LevelPlayType::AllDisplay, "9");
    auto first = Controller().LoadTinyLevel(record, path, false, false, false);
    ASSERT_TRUE(Await(first));
    engine::Scene* scene = engine::SceneManager::GetSceneByName(level.id);
    // Drop the controller's hold on the scene without unloading it, then load again.
    auto unloadModel = Controller().UnloadLevel(false);
    Await(unloadModel);
    ASSERT_EQ(engine::SceneManager::GetSceneByName(level.id), nullptr); // unloading does unload the scene
    // Loads the scene directly from the bundle that UnloadLevel(false) kept, so the engine holds
    // it while the controller has no level.
    auto loadScene = engine::SceneLoader::LoadSceneAsync(Controller().LevelAB()->GetAllScenePaths()[0],
                                                         engine::LoadSceneMode::Additive);
    scene = Await(loadScene);
    ASSERT_NE(scene, nullptr);
    auto second = Controller().LoadTinyLevel(record, path, false, false, false);
    ASSERT_TRUE(Await(second));
    // The pointer comparison shows that the very same scene object was taken over; the count shows
    // that no second copy was loaded beside it.
    EXPECT_EQ(engine::SceneManager::GetSceneByName(level.id), scene);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
}

// Plays the level to its end by finding every treasure, then reads the player's progress back from
// storage to tell what was saved from what was merely held in memory.
TEST_F(LevelControllerTest, WinningRaisesAndFlushesProgressReportsItAndKeepsTheLevelLoaded) {
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9"));
    calls.clear();
    LogCapture log;
    auto& model = *Controller().Model();
    // The inner loop runs over a copy of the list, so the model may change its own list while
    // treasures are being found.
    for (auto& [id, list] : Controller().AllTreasures().Entries())
        for (auto& item : TreasureList(*list))
            model.FindTreasure(id, item.Get());
    EXPECT_EQ(model.result, EGameResult::success);
    auto win = Controller().LevelSuccess();
    Await(win);
    EXPECT_EQ(PlayerData::Instance().b_level, 1);
    EXPECT_EQ(PlayerData::Instance().b_play, 1);
    // The instance in memory has to go before the records are loaded again, or the checks below
    // would read the old values back.
    PlayerData::DestroyInstance();
    Restart(); // only what was flushed survives
    LoadRecords();
    EXPECT_EQ(PlayerData::Instance().b_level, 1);
    EXPECT_EQ(PlayerData::Instance().b_play, 1);
    EXPECT_TRUE(log.Contains("LogEvent: level_end"));
    EXPECT_TRUE(log.Contains("\"result\":\"success\""));
    EXPECT_TRUE(log.Contains("\"level\":1,")); // the level that was played, not the new one
    EXPECT_EQ(interstitials, std::vector<std::string>{"main_end"});
}

// The first result stands. After the win, a call to fail and a wrong click change neither the
// result nor the three lives, open no screen and log no failure.
TEST_F(LevelControllerTest, WinningOpensTheSuccessScreenAndALostLevelCannotBeWonNorAWonOneLost) {
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9", 0, 3));
    calls.clear();
    auto win = Controller().LevelSuccess();
    Await(win);
    EXPECT_EQ(CallLine(), (std::vector<std::string>{"open:LevelSuccessView", "close:RadaVevLevelView"}));
    EXPECT_FALSE(Controller().LevelId().empty()); // stays loaded behind the success screen
    calls.clear();
    LogCapture log;
    auto lose = Controller().LevelFail("fail");
    Await(lose);
    Controller().Model()->OnClickError();
    EXPECT_EQ(Controller().Model()->result, EGameResult::success);
    EXPECT_EQ(Controller().Model()->life_model->remain_life, 3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(log.Contains("\"result\":\"fail\""));
}

// Both ways of losing end at the home screen with the level unloaded; they differ in the result
// that is logged, "fail" for used up misses and "exit" for quitting.
TEST_F(LevelControllerTest, UsingUpTheMissesFailsWithFailAndQuittingReportsExit) {
    for (const char* how : {"misses", "quit"}) {
        SCOPED_TRACE(how);
        FixtureLevel level;
        ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9", 0, 2));
        calls.clear();
        LogCapture log;
        auto& c = Controller();
        if (std::string(how) == "misses") {
            // With two lives the first miss leaves one, so the level goes on; the second sets the
            // result to fail.
            c.Model()->OnClickError();
            EXPECT_FALSE(c.IsLifeOut());
            c.Model()->OnClickError();
            EXPECT_TRUE(c.IsLifeOut());
            EXPECT_EQ(c.Model()->result, EGameResult::fail);
            auto out = c.LevelLifeOutFail();
            Await(out);
        } else {
            c.LevelQuitFail();
        }
        // Quitting is not awaited here, so a few frames give the unloading time to finish before
        // the state is checked.
        Frames(5);
        EXPECT_TRUE(log.Contains(std::string("\"result\":\"") +
                                 (std::string(how) == "quit" ? "exit" : "fail") + "\""));
        EXPECT_TRUE(c.LevelId().empty());
        EXPECT_EQ(CallLine(), (std::vector<std::string>{"open:HomeView", "close:RadaVevLevelView"}));
        EXPECT_TRUE(calls[0].args.at(0).Get<bool>());
        if (!camera) MakeGameCamera();
    }
}

// The level has two seconds, which is 120 frames; 130 frames run past zero and leave a margin for
// the failure to unload the level.
TEST_F(LevelControllerTest, TheCountdownReportsHalfSecondsAndFailsTheLevelAtZero) {
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9", 2));
    auto& c = Controller();
    ASSERT_TRUE(c.Model()->time_model);
    std::vector<int> seconds;
    std::vector<float> frames;
    c.StartTimer([&](int s) { seconds.push_back(s); }, [&](float r) { frames.push_back(r); });
    calls.clear();
    LogCapture log;
    Frames(130);
    EXPECT_TRUE(c.LevelId().empty());
    EXPECT_FALSE(c.IsTimerStarted());
    EXPECT_TRUE(log.Contains("\"result\":\"fail\""));
    EXPECT_EQ(Views("open"), std::vector<std::string>{"HomeView"});
    ASSERT_FALSE(frames.empty());
    EXPECT_FLOAT_EQ(frames.back(), 0.f);
    // Whole-second reports alone would give just 1 and 0. Three or more entries show that the
    // callback comes more often, with a value repeated in between.
    ASSERT_GE(seconds.size(), 3u);
    EXPECT_EQ(seconds.front(), 1);
    EXPECT_EQ(seconds.back(), 0);
}

// The limit is one second. Thirty frames use half of it, the win then freezes the duration at 0.5,
// and sixty more frames would pass the limit if the clock still ran.
TEST_F(LevelControllerTest, AnUntimedLevelStillCountsItsDurationAndAWonLevelStopsTheCountdown) {
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9", 1));
    auto& c = Controller();
    c.StartTimer(nullptr, nullptr);
    Frames(30);
    EXPECT_NEAR(c.Model()->duration, 0.5f, 0.02f);
    c.Model()->SetResult(EGameResult::success);
    Frames(60);
    EXPECT_FALSE(c.LevelId().empty()); // the clock ran out after the win: nothing happens
    EXPECT_NEAR(c.Model()->duration, 0.5f, 0.02f);
}

// Finds the treasures without any list cells: the null parent leaves the cell map empty, and
// progress and completion still come out right from the model.
TEST_F(LevelControllerTest, SingleModeLevelsAreWonThroughTheModelAlone) {
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::SingleDisplay, "4"));
    auto& c = Controller();
    TreasureItemMap cells;
    c.GamePlay()->InitTreasureItemList(nullptr, cells);
    EXPECT_EQ(cells.Count(), 0u);
    auto& model = *c.Model();
    int finds = 0;
    // Works on a copy of the map, because finding and removing treasures changes the controller's
    // state during the loop.
    TreasureMap all = c.AllTreasures();
    for (auto& [id, list] : all)
        for (auto& ref : TreasureList(*list)) {
            Map::InteractionItem* item = ref.Get();
            // Checked before every find: the type on its turn must be open to finding, and each of
            // the four kept instances is reached once.
            ASSERT_TRUE(model.IsCanFindTreasure(id));
            item->gameObject()->SetActive(false);
            model.FindTreasure(id, item);
            EXPECT_TRUE(model.RemoveTreasureFromFindTreasures(id, item));
            ++finds;
        }
    EXPECT_EQ(finds, 4);
    EXPECT_TRUE(c.IsLevelComplete());
    EXPECT_EQ(model.progress_model->treasure_find_num, 4);
}

} // namespace

namespace {

// Before a level is loaded, scripts see through the engine's main camera; loading switches them to
// the level camera, so world positions resolve to where the player sees them.
TEST_F(LevelControllerTest, ScriptedRunsSeeTheLevelThroughTheLevelCamera) {
    LevelHarness::Install();
    camera->SetEnabled(false);
    EXPECT_EQ(engine::ScriptTargets::WorldCamera(), engine::Camera::main());
    FixtureLevel level;
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9"));
    EXPECT_EQ(engine::ScriptTargets::WorldCamera(), camera);
    engine::Vec2 screen;
    std::string error;
    ASSERT_TRUE(engine::ScriptTargets::Resolve("object:lamp", screen, error)) << error;
    // The fixture has a single lamp, at (10, 8), so the name leads to one known point.
    engine::Vec3 expected = camera->WorldToScreenPoint({10, 8, 0});
    EXPECT_NEAR(screen.x, expected.x, 0.01f);
    auto dump = engine::StateDump::Build();
    EXPECT_EQ(dump["levelCamera"]["path"], "GameRoot/GameCamera");
    EXPECT_FLOAT_EQ(dump["levelCamera"]["orthographicSize"].get<float>(), 8.f);
    // One collider for each of the nine treasure instances.
    EXPECT_EQ(dump["colliders"].size(), 9u);
}

} // namespace
