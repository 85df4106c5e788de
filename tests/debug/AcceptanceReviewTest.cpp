// The level review against the real loopback review server: the list and its filter, the failures
// that must each end the busy state once through the error path, refused names, and a level played
// in the review mode to its end popup and passed.
#include <gtest/gtest.h>

#include "ReviewSession.h"
#include "debug/DebugConsole.h"
#include "delivery/DownloadUtil.h"
#include "delivery/FileUtil.h"
#include "engine/cloud/AnalyticsService.h"
#include "engine/cloud/CloudCommon.h"
#include "game/level/AcceptanceGamePlay.h"
#include "game/screens/popups/DownloadProgressTipView.h"
#include "game/screens/popups/SettingView.h"

namespace {

class AcceptanceReviewTest : public ReviewSession {
protected:
    // The names of the analytics events sent so far.
    static std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> names;
        for (const auto& e : engine::cloud::ReadJsonLines(engine::LocalAnalyticsService::EventsFile("cloud")))
            names.push_back(e.value("name", ""));
        return names;
    }
};

TEST_F(AcceptanceReviewTest, TheListShowsEveryLevelAndItsFilterOnlyThoseNotYetAcceptedHere) {
    Entry("a_level", 12, 2.5f, "待验收");
    Entry("b_level", 8, 4, FirebaseServerHelper::StateAccepted);
    Entry("c_level", 5, 3, "待验收", FirebaseServerHelper::StateAccepted);
    ASSERT_NO_FATAL_FAILURE(LaunchToHome());
    ASSERT_NO_FATAL_FAILURE(OpenList());
    EXPECT_EQ(Toast(), "Operation Success");
    EXPECT_EQ(View<HomeView>(), nullptr) << "the list takes the home screen's place";
    EXPECT_FALSE(
        RadaVevLevelController::Instance().HasPreviewLoadLevel(RadaVevLevelController::Instance().LevelId()))
        << "the home preview is unloaded";

    auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    ASSERT_NE(cells[0], nullptr);
    EXPECT_EQ(cells[0]->id->text(), "ID:a_level");
    EXPECT_EQ(cells[0]->treasureNum->text(), "宝藏总数: 12");
    EXPECT_EQ(cells[0]->treasureTypeNum->text(), "宝藏种类数量: 2.5");
    EXPECT_EQ(cells[0]->assetState->text(), "Android:待验收, iOS:待验收");
    ASSERT_NE(cells[1], nullptr);
    EXPECT_EQ(cells[1]->treasureTypeNum->text(), "宝藏种类数量: 4");
    EXPECT_EQ(cells[1]->assetState->text(), "Android:资源已验收, iOS:待验收");

    // The filter, by touch: the level accepted on Android leaves, the one accepted only on iOS stays.
    ASSERT_TRUE(Tap("ui:AcceptanceListView/bottom/toggle_show_unacceptance_levels"));
    cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->Data().id, "a_level");
    EXPECT_EQ(cells[1]->Data().id, "c_level");
    ASSERT_TRUE(Tap("ui:AcceptanceListView/bottom/toggle_show_unacceptance_levels"));
    EXPECT_EQ(Cells().size(), 3u);

    // Once the toast has gone: a kept view opened again under a shown toast stays hidden until the
    // toast closes (the UI kit's order across layers).
    Seconds(2);
    ASSERT_TRUE(Tap("ui:AcceptanceListView/top/btn_back"));
    ASSERT_TRUE(StepUntil([] { return View<HomeView>() != nullptr && List() == nullptr; }, 60))
        << "back home";
}

TEST_F(AcceptanceReviewTest, ThePanelsReviewRowOpensTheListByTaps) {
    Entry("a_level", 12, 2.5f, "待验收");
    ASSERT_NO_FATAL_FAILURE(LaunchToHome());
    ASSERT_TRUE(Tap(SettingsButton));
    ASSERT_TRUE(StepUntil([] { return View<SettingView>() != nullptr; }, 30));
    for (int i = 0; i < GameConst::Value_OpenCheatClickNum; ++i)
        ASSERT_TRUE(Tap("ui:SettingView/root/panel/safe/version/btn_version"));
    Frames(2);
    ASSERT_TRUE(DebugConsole::Instance().IsPanelShown());

    ASSERT_TRUE(Tap("gui:EnterAcceptanceView"));
    EXPECT_FALSE(DebugConsole::Instance().IsPanelShown()) << "the panel steps aside for the list";
    ASSERT_TRUE(StepUntilServed([] { return List() != nullptr && !LoadingShown(); })) << "the list opens";
    EXPECT_EQ(Cells().size(), 1u);
}

TEST_F(AcceptanceReviewTest, EveryFailedReplyEndsTheListAndThePassThroughTheErrorPathOnce) {
    Entry("a_level", 12, 2, "待验收");
    ASSERT_NO_FATAL_FAILURE(LaunchToHome());
    struct Case {
        const char* name;
        const char* fault; // null: the server is stopped (asked last)
        // A payload is the caller's to read: the plain request and the pass (which reads none) complete.
        bool envelopeFails;
    };
    for (Case c :
         {Case{"HTTP 500", "status", true}, Case{"err_code 1", "err_code", true}, Case{"junk", "junk", true},
          Case{"a payload that does not parse", "payload", false}, Case{"stopped server", nullptr, true}}) {
        SCOPED_TRACE(c.name);
        if (c.fault)
            ASSERT_NO_FATAL_FAILURE(Fault(c.fault, 3));
        else
            review->Stop();

        // The plain request: exactly one of its handlers, the error handler for a failed envelope.
        int completes = 0, errors = 0;
        FirebaseServerHelper::Instance().CreateRequest(
            FirebaseServerHelper::BaseAddress() + "/olvo/fs?action=get_list", "GET",
            [&](const std::string&) { ++completes; }, [&] { ++errors; });
        ASSERT_TRUE(StepUntilServed([&] { return errors + completes > 0; }));
        Frames(5);
        EXPECT_EQ(errors, c.envelopeFails ? 1 : 0);
        EXPECT_EQ(completes, c.envelopeFails ? 0 : 1);

        // The list: the loading popup goes with "Operation Fail" and the home screen stays.
        FirebaseServerHelper::Instance().InitLevelList();
        EXPECT_TRUE(LoadingShown()) << "busy";
        ASSERT_TRUE(StepUntilServed([] { return !LoadingShown(); }));
        EXPECT_EQ(Toast(), "Operation Fail");
        EXPECT_EQ(List(), nullptr);
        EXPECT_NE(Home(), nullptr);

        // The end popup's pass: the busy text gives way to the buttons again; the popup stays.
        int closed = 0;
        std::function<void()> onClose = [&] { ++closed; };
        App::UI()->OpenSync<AcceptanceLevelEndView>({std::string("a_level"), onClose});
        ASSERT_TRUE(StepUntil([] { return EndPopup() != nullptr; }, 30));
        engine::Ref<AcceptanceLevelEndView> popup(EndPopup());
        ASSERT_TRUE(popup->btn_pass && popup->btn_unpass && popup->txt_desc && popup->obj_rotate);
        popup->OnPass();
        ASSERT_TRUE(popup) << "open while busy";
        EXPECT_FALSE(popup->btn_pass->gameObject()->activeSelf()) << "busy while the report is under way";
        EXPECT_TRUE(popup->txt_desc->gameObject()->activeSelf());
        ASSERT_TRUE(StepUntilServed([&] { return !popup || popup->btn_pass->gameObject()->activeSelf(); }));
        Frames(5);
        if (!c.envelopeFails) {
            EXPECT_EQ(closed, 1);
            EXPECT_FALSE(popup) << "passed: the popup closed";
            continue;
        }
        ASSERT_TRUE(popup) << "still open";
        EXPECT_TRUE(popup->btn_unpass->gameObject()->activeSelf());
        EXPECT_FALSE(popup->obj_rotate->activeSelf());
        EXPECT_FALSE(popup->txt_desc->gameObject()->activeSelf());
        EXPECT_EQ(closed, 0);
        App::UI()->Close<AcceptanceLevelEndView>();
        ASSERT_TRUE(StepUntil([] { return App::UI()->GetUI<AcceptanceLevelEndView>() == nullptr; }, 60));
    }
}

TEST_F(AcceptanceReviewTest, NamesThatCouldLeaveTheirFolderOrQueryAreRefused) {
    ASSERT_NO_FATAL_FAILURE(LaunchToHome());
    for (const char* bad : {"../x", "a/b", "..", "", "a b", "x?y=1", "a%2e"})
        EXPECT_FALSE(FirebaseServerHelper::IsSafeName(bad)) << bad;
    for (const char* good : {"l04_market_normal", "A-1.bundle", "7"})
        EXPECT_TRUE(FirebaseServerHelper::IsSafeName(good)) << good;

    // A list naming "../x" is refused whole: nothing opens and nothing is kept.
    Entry("ok_level", 3, 1, "待验收");
    std::ofstream(levels / "zz.json") << R"({"id": "../x", "a_g": "1", "treasure_num": 1})";
    FirebaseServerHelper::Instance().InitLevelList();
    ASSERT_TRUE(StepUntilServed([] { return !LoadingShown(); }));
    EXPECT_EQ(Toast(), "Operation Fail");
    EXPECT_EQ(List(), nullptr);
    EXPECT_FALSE(FirebaseServerHelper::Instance().AllLevelDatas().has_value());

    // A generation is a query value and part of the saved record: the same rule.
    std::filesystem::remove(levels / "zz.json");
    Entry("ok_level", 3, 1, "待验收", "待验收", "1&x=../y");
    FirebaseServerHelper::Instance().InitLevelList();
    ASSERT_TRUE(StepUntilServed([] { return !LoadingShown(); }));
    EXPECT_EQ(Toast(), "Operation Fail");

    // Reporting "../x" accepted fails at once, without a request.
    size_t before = Requests().size();
    int fails = 0;
    FirebaseServerHelper::Instance().SetLevelOKMeta(
        "../x", [] { ADD_FAILURE() << "not a success"; }, [&] { ++fails; });
    EXPECT_EQ(fails, 1);
    Frames(5);
    EXPECT_EQ(Requests().size(), before);
}

TEST_F(AcceptanceReviewTest, ALevelPlaysInTheReviewModeToItsEndPopupAndIsPassedOnTheServer) {
    // A level of the CDN whose scene holds more instances than its entry counts.
    const std::string id = "l04_market_normal";
    Entry(id, 3, 2, "待验收");
    Entry("other_level", 4, 2, "待验收");
    ASSERT_NO_FATAL_FAILURE(LaunchToHome());
    ASSERT_NO_FATAL_FAILURE(OpenList());
    auto record =
        AcceptanceLevelItem::DownloadRecord(FirebaseServerHelper::Instance().AllLevelDatas()->at(0));
    ASSERT_FALSE(FileUtil::Exists(record->SavePath())) << "a fresh install has not downloaded it";
    EXPECT_EQ(record->URL(), cdn.Url("/level-assets/Android/" + id + ".bundle?generation=1"));

    PlayerData& player = PlayerData::Instance();
    const int level = player.b_level, coins = player.GetPropNum(EPropId::Coin);
    const int hints = player.GetPropNum(EPropId::Hint);
    int interstitials = 0;
    LevelLinks::SetBackend({.tryShowInterAD = [&](const std::string&) { ++interstitials; }});

    // The cell, by touch: the download popup, then the level from the saved bundle.
    ASSERT_TRUE(Tap("ui:AcceptanceListView/scr_level_list/content/cell"));
    ASSERT_TRUE(StepUntil([] { return View<DownloadProgressTipView>() != nullptr; }, 30));
    ASSERT_TRUE(StepUntilServed([&] { return PlayingLevelId() == id; })) << "downloaded and playing";
    EXPECT_TRUE(FileUtil::Exists(record->SavePath()));

    RadaVevLevelController& controller = RadaVevLevelController::Instance();
    EXPECT_TRUE(controller.IsAcceptanceLevel());
    EXPECT_NE(dynamic_cast<AcceptanceGamePlay*>(controller.GamePlay()), nullptr);
    auto model = controller.Model();
    EXPECT_EQ(model->time_model, nullptr);
    EXPECT_EQ(model->life_model, nullptr);
    const int instances = controller.AllTreasures().InstanceCount();
    EXPECT_GT(instances, 3) << "the scene holds more instances than the entry counts";
    EXPECT_EQ(controller.GamePlay()->GetTreasureTotalNum(), instances) << "every one is required";

    // Every instance found: the end popup instead of the success screen, and nothing sent or stored for
    // the win (the load's own start event has gone out by now).
    const auto analytics = AnalyticsEvents();
    ASSERT_TRUE(StepUntil(
        [&] {
            if (EndPopup()) return true;
            if (!FindNextTreasure()) Frames(1);
            return false;
        },
        2000));
    EXPECT_EQ(LevelScreen(), nullptr) << "the level screen closed";
    EXPECT_EQ(View<LevelSuccessView>(), nullptr);
    EXPECT_EQ(EndPopup()->LevelId(), id);
    Seconds(2);
    EXPECT_EQ(player.b_level, level);
    EXPECT_EQ(player.GetPropNum(EPropId::Coin), coins);
    EXPECT_EQ(player.GetPropNum(EPropId::Hint), hints);
    EXPECT_EQ(AnalyticsEvents(), analytics);
    EXPECT_EQ(interstitials, 0);

    // Pass: one POST with an empty form; the popup closes, the level unloads, the list shows the state.
    ASSERT_TRUE(Tap("ui:AcceptanceLevelEndView/root/panel/btn_pass"));
    ASSERT_TRUE(StepUntilServed([] { return App::UI()->GetUI<AcceptanceLevelEndView>() == nullptr; }));
    auto posts = Requests();
    ASSERT_FALSE(posts.empty());
    nlohmann::json post = posts.back();
    EXPECT_EQ(post["method"], "POST");
    EXPECT_EQ(post["path"], "/olvo/fs?action=set_state&platform=Android&filename=" + id);
    EXPECT_EQ(post["body"], "");
    EXPECT_EQ(post["content_type"], "application/x-www-form-urlencoded");
    ASSERT_TRUE(StepUntil([&] { return controller.Model() == nullptr && List() != nullptr; }, 120))
        << "the level unloaded, the list back on top";
    auto cells = Cells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0]->assetState->text(), "Android:验收通过, iOS:待验收");
    const auto& open = *FirebaseServerHelper::Instance().AllUnArtAcceptanceLevelDatas();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].id, "other_level");
    std::ifstream stored(levels / (id + ".json"));
    EXPECT_EQ(nlohmann::json::parse(stored)["android_state"], FirebaseServerHelper::StateAccepted)
        << "the server keeps it";

    // Played again from the saved bundle: no download popup this time.
    ASSERT_TRUE(Tap("ui:AcceptanceListView/scr_level_list/content/cell"));
    EXPECT_EQ(View<DownloadProgressTipView>(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return PlayingLevelId() == id; }, 600));
}

TEST_F(AcceptanceReviewTest, AReviewRecordWithATimeAndAMissLimitPlaysWithNeither) {
    ASSERT_NO_FATAL_FAILURE(LaunchToHome());
    // Not the level the home screen previews: a preview-loaded level keeps the mode of its preview.
    auto record = std::make_shared<MainDBItemConfig>(*MainLevelDBJsonConfig::Instance().GetLevelData(0));
    record->time = 20;
    record->life = 2;
    record->level_play_type = LevelPlayType::SingleDisplay; // not what the review plays
    RadaVevLevelController::Instance()
        .LoadTinyLevel(record, record->GetPackageAssetPath(), true, false, true)
        .Forget();
    ASSERT_TRUE(StepUntil(LevelPlaying, 600));
    RadaVevLevelController& controller = RadaVevLevelController::Instance();
    EXPECT_NE(dynamic_cast<AcceptanceGamePlay*>(controller.GamePlay()), nullptr);
    EXPECT_EQ(controller.Model()->time_model, nullptr);
    EXPECT_EQ(controller.Model()->life_model, nullptr);
    // Misses beyond the allowance and time beyond the limit: still playing.
    const engine::Rect area = MapArea();
    for (int i = 0; i < 4; ++i) {
        input->Tap(engine::Time::frameCount + 1, {area.x + 4.f + i, area.y + 4.f});
        RunQueuedInput();
        Frames(10);
    }
    Seconds(25);
    EXPECT_FALSE(controller.IsLevelEnd());
    EXPECT_NE(LevelScreen(), nullptr);
    EXPECT_EQ(controller.Model()->duration, 0) << "the play time is not counted";
}

TEST_F(AcceptanceReviewTest, TheEndPopupWithoutALevelIdDoesNotOpen) {
    ASSERT_NO_FATAL_FAILURE(LaunchToHome());
    App::UI()->OpenSync<AcceptanceLevelEndView>();
    Frames(30);
    EXPECT_EQ(App::UI()->GetUI<AcceptanceLevelEndView>(), nullptr);
    EXPECT_TRUE(Logged(AcceptanceLevelEndView::MissingIdError));
}

} // namespace
