/*
 * Plays generated levels on the real level screen and checks what the player sees: entrance,
 * counters, misses, pause, tutorial, hints and cleanup. Input goes in as scripted taps and keys,
 * button invocations or events; results are read from the view, its logic and the controller.
 * Popups such as pause, success and home are recorded by the fixture, so the tests count open
 * requests and never meet the popups themselves. Finds take effect in two steps, the tap at once
 * and the counter after a flight, hence the waits before reading progress.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Debug.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/PrefsStore.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LevelHintItem.h"
#include "game/level/screen/LevelScreenFixture.h"
#include "game/level/tutorial/TutorialView.h"
#include "sdk/OlvoSDK.h"

using namespace vt_level;
using engine::LogCapture;
using engine::Vec2;

namespace {

class LevelScreenTest : public LevelScreenFixture {
protected:
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }
    // Looks at the object's own flag, so a hidden parent does not make this false.
    static bool Active(const engine::Ref<engine::RectTransform>& r) {
        return r && r->gameObject()->activeSelf();
    }
    void Dispatch(const std::string& id) { App::Event()->DispatchEvent(id); }
    void AppPause(bool paused) { App::Event()->DispatchEvent<bool>(GameConst::Event_AppPaused, paused); }
};

TEST_F(LevelScreenTest, TheControllerOpensTheScreenWhoseEntranceEndsInTheCountdownBannerAndInterstitial) {
    LogCapture log;
    int refreshes = 0;
    // Subscribed before the load, so a refresh sent too early or sent twice would also be counted
    // and break the expected 1.
    App::Event()->AddEvent(GameConst::Event_Level_RefreshCameraViewport,
                           EventDelegate<>([&] { ++refreshes; }));
    FixtureLevel level;
    // Load is used in place of Play, because Play would run the entrance through and the state
    // before it could not be checked.
    ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9", 90, 3));
    EXPECT_FALSE(log.Contains("InitLevelData occur exception")) << "the screen opens";
    RadaVevLevelView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Logic(), nullptr);
    // Every fixed child the template must hold.
    for (const char* path :
         {"root/safe/rect_top", "root/safe/rect_top/btn_pause", "root/safe/rect_top/rect_time_info/txt_time",
          "root/safe/rect_top/rect_life_info/txt_life", "root/safe/rect_bom/rect_banner",
          "root/safe/rect_bom/rect_level_infos", "root/safe/rect_bom/rect_props_list",
          "root/trans_level_pool",
          "root/rect_fullscreen_stage_mask/rect_fullscreen_stage_panel/txt_stage_part",
          "root/trans_fly_start_pos"})
        EXPECT_NE(view->FindChild(path), nullptr) << path;
    Frames(1);
    EXPECT_FALSE(Controller().IsTimerStarted()) << "the countdown waits for the entrance";
    EXPECT_GT(view->rect_top->anchoredPosition().y, 0) << "the top bar starts above the screen";
    EXPECT_LT(view->rect_bom->anchoredPosition().y, 0) << "the bottom panel below it";

    // At 60 frames a second this gives the entrance four seconds; one that never completes then
    // fails the assertion below rather than hanging the run.
    for (int i = 0; i < 240 && !Logic()->IsEnterComplete(); ++i)
        Frames(1);
    ASSERT_TRUE(Logic()->IsEnterComplete());
    EXPECT_FLOAT_EQ(view->rect_top->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(view->rect_bom->anchoredPosition().y, 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(Controller().IsTimerStarted());
    EXPECT_EQ(Olvo::OlvoSDK::BannerRequest(), 1);
    EXPECT_EQ(OlvoSDKService::LastInterADCategory(), "main_start");
    EXPECT_TRUE(Active(view->rect_time_info));
    // 90 seconds given to Load read as one minute thirty.
    EXPECT_EQ(Text(view->txt_time), "01:30");
    EXPECT_TRUE(Active(view->rect_life_info));
    EXPECT_EQ(Text(view->txt_life), "3");
    EXPECT_EQ(Logic()->TreasureItems().Count(), 5u) << "one cell per listed type";
    EXPECT_EQ(ProgressText(), "0/9");
    EXPECT_FALSE(view->IsPassLevelBtnActive());
}

TEST_F(LevelScreenTest, ALevelWithoutTimeOrMissAllowanceShowsNeitherItem) {
    // Play's time and life default to 0, which stands for no limit here.
    ASSERT_TRUE(Play(FixtureLevel{}, LevelPlayType::AllDisplay, "9"));
    EXPECT_FALSE(Active(View()->rect_time_info));
    EXPECT_FALSE(Active(View()->rect_life_info));
}

TEST_F(LevelScreenTest, CloudsCoverTheMapWidthAndTheCameraMayLookFiveUnitsBelowIt) {
    struct Case {
        float right;
        size_t clouds;
    };
    for (Case c : {Case{18, 1}, Case{21.5f, 1}, Case{50, 2}, Case{65, 3}}) {
        SCOPED_TRACE(c.right);
        FixtureLevel level;
        level.rightTop = {c.right, 30};
        ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9"));
        Frames(1);
        auto clouds = Logic()->BottomClouds();
        ASSERT_EQ(clouds.size(), c.clouds);
        for (size_t i = 0; i < clouds.size(); ++i) {
            // Clouds stand side by side from x = 0, so cloud i starts i widths to the right.
            EXPECT_FLOAT_EQ(clouds[i]->transform()->position().x, i * RadaVevLevelLogic::BottomCloudWidth);
            EXPECT_FLOAT_EQ(clouds[i]->transform()->position().y, 0);
        }
        // Orthographic size is half the visible height: 30 units of map plus 5 below make 35, half
        // is 17.5, less 1 gives 16.5.
        EXPECT_FLOAT_EQ(LevelCameraViewHandler::maxScaleSize, (30 + 5) * 0.5f - 1);
        // Each case needs a fresh screen: the level is unloaded and the view closed before the
        // next Load, or the clouds of the previous map could be read.
        auto unload = Controller().UnloadLevel(true);
        Await(unload);
        App::UI()->Close<RadaVevLevelView>();
        Frames(2);
        EXPECT_EQ(View(), nullptr);
    }
}

TEST_F(LevelScreenTest, TappedTreasuresAreCountedAndOnlyTheLastFindWinsOnceItsFlightIsOver) {
    int finds = 0;
    App::Event()->AddEvent(GameConst::Event_FindTreasure, EventDelegate<>([&] { ++finds; }));
    FixtureLevel level;
    // Two keys and a lamp make the three finds that the parameter "3" asks for.
    level.types = {{"key", {{4, 10}, {8, 12}}}, {"lamp", {{12, 16}}}};
    ASSERT_TRUE(Play(level, LevelPlayType::AllDisplay, "3"));
    Map::InteractionItem* first = Shown("key")[0];
    TapInstance(first);
    // The event comes with the tap itself, within the four frames TapInstance runs. The progress
    // text is read after two more seconds, when the item has landed.
    EXPECT_EQ(finds, 1);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "hidden at the tap";
    Seconds(2);
    EXPECT_EQ(ProgressText(), "1/3");
    EXPECT_EQ(Logic()->TreasureItems().Find("key")->CurrentNum(), 1);

    // Two finds in quick succession: the level is won by the second, after its own sequence.
    TapInstance(Shown("key")[0]);
    // Shown skips hidden instances, so index 0 above was already the second key. Only a few frames
    // separate the two taps, which puts this find inside the previous one's flight.
    TapInstance(Shown("lamp")[0]);
    EXPECT_TRUE(Controller().IsLevelComplete());
    EXPECT_EQ(Opened("LevelSuccessView"), 0) << "not before the last item has landed";
    Seconds(3);
    EXPECT_EQ(Opened("LevelSuccessView"), 1);
    EXPECT_EQ(finds, 3);
}

TEST_F(LevelScreenTest, ALevelThatListsNoCellsStillCountsItsFindsToTheWin) {
    FixtureLevel level;
    level.types = {{"key", {{4, 10}}}, {"mug", {{12, 16}}}};
    ASSERT_TRUE(Play(level, LevelPlayType::SingleDisplay, "2"));
    // With no cell to land on, a find still has to reach the counter and the win check.
    EXPECT_EQ(Logic()->TreasureItems().Count(), 0u) << "the single mode lists nothing";
    TapInstance(Shown("key")[0]);
    Seconds(1.5f);
    EXPECT_EQ(ProgressText(), "1/2");
    TapInstance(Shown("mug")[0]);
    Seconds(2);
    EXPECT_EQ(Opened("LevelSuccessView"), 1);
}

TEST_F(LevelScreenTest, MissesLeaveMarksCountDownTheLabelAndOnlyTheLastAllowedOneFails) {
    ASSERT_TRUE(Play(FixtureLevel{}, LevelPlayType::AllDisplay, "9", 0, 3));
    engine::GameObjectPool* marks = engine::GameObjectPool::FindPool("LevelErrorItem");
    ASSERT_NE(marks, nullptr);
    Vec2 empty{135, 300}; // the middle of the map, where no treasure stands
    TapScreen(empty);
    EXPECT_EQ(Text(View()->txt_life), "2") << "the label follows every miss";
    ASSERT_EQ(marks->SpawnedCount(), 1);
    EXPECT_EQ(View()->transform()->GetChild(0)->gameObject()->name, "LevelErrorItem")
        << "the mark lies behind the screen's other widgets";
    // The allowance of 3 goes to 2, then 1, and the third miss ends the level. HomeView is checked
    // before that last tap to show that the second miss did not fail it.
    TapScreen(empty);
    EXPECT_EQ(Text(View()->txt_life), "1");
    EXPECT_EQ(Opened("HomeView"), 0);
    TapScreen(empty);
    Frames(10);
    EXPECT_EQ(Opened("HomeView"), 1) << "the last allowed miss fails the level";
}

TEST_F(LevelScreenTest, PauseButtonBackKeyAndResumeOpenThePausePopupUntilTheLevelHasEnded) {
    ASSERT_TRUE(Play(FixtureLevel{}, LevelPlayType::AllDisplay, "9"));
    View()->btn_pause->onClick.Invoke();
    EXPECT_EQ(Opened("LevelPauseView"), 1);
    // Scripted input is booked for a coming frame, so frames have to run before the key is seen.
    input->Key(engine::Time::frameCount + 1, engine::KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(Opened("LevelPauseView"), 2) << "the back key";
    AppPause(true);
    EXPECT_EQ(Opened("LevelPauseView"), 2) << "nothing on pause";
    AppPause(false);
    EXPECT_EQ(Opened("LevelPauseView"), 3) << "the return from the background";
    // An advertisement sent the game to the background: that return opens nothing, the next does.
    Dispatch(GameConst::Event_ShowADSwitch2Background);
    AppPause(true);
    AppPause(false);
    EXPECT_EQ(Opened("LevelPauseView"), 3);
    // The advertisement's exemption was used up by the return above, so this one opens the popup
    // even though no pause came before it.
    AppPause(false);
    EXPECT_EQ(Opened("LevelPauseView"), 4);

    // The result is set straight on the model, without the end sequence, so the screen stays open
    // and the refusal comes from the result alone.
    Controller().Model()->SetResult(EGameResult::success);
    View()->btn_pause->onClick.Invoke();
    AppPause(false);
    EXPECT_EQ(Opened("LevelPauseView"), 4) << "nothing once the level has its result";
}

TEST_F(LevelScreenTest, QuitFromThePausePopupEndsTheLevelAsAnExit) {
    ASSERT_TRUE(Play(FixtureLevel{}, LevelPlayType::AllDisplay, "9"));
    Dispatch(GameConst::Event_Level_PauseQuitLevel);
    Frames(10);
    EXPECT_EQ(Opened("HomeView"), 1);
    EXPECT_TRUE(Controller().LevelId().empty()) << "unloaded";
}

TEST_F(LevelScreenTest, TheNewPlayersTutorialForgivesMissesWhileItsCountdownRuns) {
    // Undoes the fixture's defaults of level 3 with the tutorial done. It has to happen before
    // Play, since the tutorial opens along with the level.
    PlayerData::Instance().b_level = 0;
    PlayerData::Instance().is_complete_new_user_tutorial = false;
    // With an allowance of 1, a single counted miss would fail the level, so the tap below shows
    // that misses are forgiven.
    ASSERT_TRUE(Play(FixtureLevel{}, LevelPlayType::AllDisplay, "9", 4, 1));
    RadaVevLevelLogic* logic = Logic();
    EXPECT_TRUE(logic->IsShowNewPlayerTutorial());
    TutorialView* tutorial = App::UI()->GetUI<TutorialView>();
    ASSERT_NE(tutorial, nullptr);
    Frames(1);
    EXPECT_EQ(tutorial->LevelLogic(), logic) << "the tutorial gets the level logic";
    // During the tutorial: a miss costs nothing, the background opens no popup, the countdown runs
    // and the tutorial's time is play time.
    TapScreen({135, 300});
    Seconds(1);
    AppPause(true);
    AppPause(false);
    EXPECT_EQ(Opened("LevelPauseView"), 0);
    EXPECT_EQ(Text(View()->txt_life), "1");
    EXPECT_FALSE(Controller().IsLevelEnd());
    // The four-second countdown has run for at least one second by now, which leaves three or
    // less.
    EXPECT_GE(Controller().Model()->duration, 1.f);
    EXPECT_LE(Controller().Model()->time_model->remain_time, 3.f);

    logic->FinishTutorial();
    AppPause(false);
    EXPECT_EQ(Opened("LevelPauseView"), 1) << "pause handling is on after the tutorial";
    // Four seconds outlast the three or less that remain. The pause popup was merely recorded, so
    // it does not hold up the countdown.
    Seconds(4);
    EXPECT_EQ(Opened("HomeView"), 1) << "the countdown ran out";
}

TEST_F(LevelScreenTest, ThePassLevelCheatShowsItsButtonWhosePressWinsTheLevel) {
    // Stored before the level opens, so the button is there from the start without any cheat
    // event; the events below then switch it off and on.
    engine::PrefsStore::SetInt("IsShowPassLevelCheat", 1);
    ASSERT_TRUE(Play(FixtureLevel{}, LevelPlayType::AllDisplay, "9"));
    EXPECT_TRUE(View()->IsPassLevelBtnActive());
    App::Event()->DispatchEvent<bool>(GameConst::Event_Cheat_PassLevel, false);
    EXPECT_FALSE(View()->IsPassLevelBtnActive());
    App::Event()->DispatchEvent<bool>(GameConst::Event_Cheat_PassLevel, true);
    ASSERT_TRUE(View()->IsPassLevelBtnActive());
    View()->_btnPassLevel->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(Controller().IsLevelComplete());
    EXPECT_EQ(Opened("LevelSuccessView"), 1);
}

TEST_F(LevelScreenTest, UnderReviewTheHintAllCheatCirclesEveryTreasureAndItsToggleTakesThemOff) {
    // A static flag that outlives the level; the fixture's TearDown sets it back to false for the
    // tests that follow.
    RadaVevLevelLogic::IsHintAllTreasures = true;
    FixtureLevel level;
    // Calls the controller directly to choose the load flags, so the waiting and the entrance that
    // Play would handle are done by hand below.
    auto load = Controller().LoadTinyLevel(Record(level.id, LevelPlayType::AllDisplay, "9"),
                                           WriteBundle(level), false, false, true);
    ASSERT_TRUE(Await(load));
    ASSERT_TRUE(StepUntilEntered());
    // Collects the instances that have a visible circle. Being a set, it counts two circles on one
    // instance once, so a size of 9 means nine different instances.
    auto circles = [] {
        std::set<Map::InteractionItem*> on;
        if (engine::GameObject* root = engine::GameObject::Find(LevelHintItem::RootName))
            for (LevelHintItem* c : root->GetComponentsInChildren<LevelHintItem>(false))
                if (c->IsShowing) on.insert(c->InteractionItem());
        return on;
    };
    EXPECT_EQ(circles().size(), 9u) << "one circle per instance";
    EXPECT_FALSE(LevelCameraViewHandler::IsCanCheckClickHint) << "a review taps the map, not the circles";
    App::Event()->DispatchEvent<bool>(GameConst::Event_Cheat_HintAllTreasures, false);
    EXPECT_TRUE(circles().empty());
    App::Event()->DispatchEvent<bool>(GameConst::Event_Cheat_HintAllTreasures, true);
    EXPECT_EQ(circles().size(), 9u);
}

TEST_F(LevelScreenTest, TheTutorialFliesToTheInstanceNearestTheMapCentreAndTheFirstOfEqualOnes) {
    FixtureLevel level;
    // A map from (0, 0) to (20, 20) has its centre at (10, 10). The first key, at (1, 1), is about
    // 12.7 units away and out of the running.
    level.rightTop = {20, 20};
    // Both mugs and the second key are 4 units from (10, 10); the first in map order wins.
    level.types = {{"key", {{1, 1}, {10, 6}}}, {"mug", {{14, 10}, {6, 10}}}};
    ASSERT_TRUE(Play(level, LevelPlayType::AllDisplay, "4"));
    Map::InteractionItem* best = Logic()->TutorialTreasure();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->gameObject()->name, "key");
    // Both keys share a name, so the height tells them apart: 6 is the second key, 1 would be the
    // first.
    EXPECT_FLOAT_EQ(best->transform()->position().y, 6);
    bool arrived = false;
    Logic()->TutorialTipFindTreasure([&] { arrived = true; });
    Seconds(2);
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(camera->orthographicSize, RadaVevLevelLogic::TutorialCameraSize);
}

TEST_F(LevelScreenTest, TheHintIsRefusedWhileACircleIsOutAndOnceTheLevelHasEnded) {
    FixtureLevel level;
    level.types = {{"key", {{4, 10}}}, {"mug", {{12, 16}}}};
    ASSERT_TRUE(Play(level, LevelPlayType::AllDisplay, "2"));
    EXPECT_TRUE(Logic()->OnCheckCanUseHintProp());
    Logic()->OnHintPropClick();
    EXPECT_FALSE(Logic()->OnCheckCanUseHintProp()) << "a circle is out";
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, RadaVevLevelLogic::HintCameraSize) << "the camera moved to it";
    TapInstance(Shown("key")[0]);
    EXPECT_TRUE(Logic()->OnCheckCanUseHintProp()) << "the find took the circle off";
    // The mug is still hidden and no circle is out, so the level's result is the one thing left
    // that can refuse the hint.
    Controller().Model()->SetResult(EGameResult::fail);
    EXPECT_FALSE(Logic()->OnCheckCanUseHintProp());
}

TEST_F(LevelScreenTest, ATapOnTheHintCircleFindsTheInstanceUnderIt) {
    FixtureLevel level;
    level.types = {{"key", {{10, 16}}}, {"mug", {{4, 10}}}};
    ASSERT_TRUE(Play(level, LevelPlayType::AllDisplay, "2"));
    Map::InteractionItem* key = Shown("key")[0];
    // Puts the circle on a chosen instance, so the test does not depend on which treasure the hint
    // prop would pick.
    LevelHintItem* circle = LevelHintItem::ShowHintItem(key);
    ASSERT_NE(circle, nullptr);
    Frames(2);
    // Through the circle's own collider first: the camera hands over the circle's id, which closing
    // the circle clears.
    Controller().GetLevelCameraViewHandler()->CheckClickTreasure(
        camera->WorldToScreenPoint(circle->transform()->position()));
    EXPECT_FALSE(key->gameObject()->activeSelf()) << "found";
    EXPECT_FALSE(circle->IsShowing);
    Seconds(2);
    EXPECT_EQ(ProgressText(), "1/2");
}

TEST_F(LevelScreenTest, WithTheHighlightOnACellWhoseInstancesLieUnderTheBottomPanelIsDimmed) {
    GamePlayBase::CellFactory = nullptr; // the shipped cell, with its dim mask
    FixtureLevel level;
    // The camera shows y 7 to 23; the bottom panel covers its lowest 28 %, up to about y 11.5.
    level.types = {{"key", {{10, 16}}}, {"mug", {{10, 9}}}};
    // The view is 16 units high and 28 % of that is 4.48, so the panel ends near 7 + 4.48 = 11.48.
    // The mug at 9 is above the camera's lower edge yet covered; the key at 16 is clear.
    ASSERT_TRUE(Play(level, LevelPlayType::ReplenishDisplay, "2#2#1"));
    ASSERT_TRUE(Logic()->IsHighlightEnabled()) << "the refill mode highlights by default";
    TreasureItem* key = Logic()->TreasureItems().Find("key");
    TreasureItem* mug = Logic()->TreasureItems().Find("mug");
    // The masks exist on the shipped cell, so this also guards against the fixture's plain cell
    // being used by mistake.
    ASSERT_TRUE(key && mug && key->cgMask && mug->cgMask);
    EXPECT_FLOAT_EQ(key->cgMask->alpha, 0.f) << "in view";
    EXPECT_FLOAT_EQ(mug->cgMask->alpha, 0.66f) << "inside the camera's rectangle but under the panel";
}

TEST_F(LevelScreenTest, AnInstanceCountsAsInViewOnlyAboveTheBottomPanel) {
    struct Case {
        Vec2 pos;
        bool in;
    };
    // View from (0, 0) to (10, 20), the lowest quarter under the panel.
    for (Case c : {Case{{5, 10}, true}, Case{{0, 5}, true}, Case{{10, 20}, true}, Case{{5, 4.9f}, false},
                   Case{{-0.1f, 10}, false}, Case{{5, 20.1f}, false}})
        EXPECT_EQ(RadaVevLevelLogic::IsInView(c.pos, {0, 0}, {10, 20}, 0.25f), c.in)
            << c.pos.x << "," << c.pos.y;
}

TEST_F(LevelScreenTest, LeavingTheScreenTakesItsCloudsAndPoolCopiesAndEndsItsSubscriptions) {
    ASSERT_TRUE(Play(FixtureLevel{}, LevelPlayType::AllDisplay, "9"));
    RadaVevLevelView* view = View();
    EXPECT_FALSE(Logic()->LevelPools().empty());
    auto clouds = Logic()->BottomClouds();
    ASSERT_FALSE(clouds.empty());
    // The Ref is taken while the cloud is alive and turns false once the object is destroyed; the
    // raw pointer in the list could not tell.
    engine::Ref<engine::GameObject> cloud(clouds[0]);
    App::UI()->Close<RadaVevLevelView>();
    Frames(2);
    EXPECT_FALSE(cloud);
    EXPECT_EQ(View(), nullptr);
    (void)view;
    // If the closed screen's logic were still subscribed, this event would be answered with a
    // recorded request for the pause popup.
    Dispatch(GameConst::Event_RadaVevLevelView_PauseBtnClick);
    EXPECT_EQ(Opened("LevelPauseView"), 0);
}

} // namespace
