// Levels with a time limit and a miss allowance, played from the home screen: misses leave marks that
// go back to their pool, the miss label counts down with every miss and the last allowed one fails
// the level; a countdown left to run out fails it too. A failed level goes home and keeps the
// player's level.
#include <gtest/gtest.h>

#include "e2e/LevelPlayFixture.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/input/KeyCode.h"
#include "engine/pool/GameObjectPool.h"
#include "game/screens/popups/LevelPauseView.h"

namespace {

class LevelTimeAndMissesTest : public LevelPlayFixture {
protected:
    static std::string Label(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }
};

TEST_F(LevelTimeAndMissesTest, MissesLeaveMarksCountTheAllowanceDownAndTheLastOneFails) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(1, [](MainDBItemConfig& r) { r.life = 3; }));
    RadaVevLevelView* view = View();
    ASSERT_TRUE(view->rect_life_info->gameObject()->activeSelf());
    EXPECT_EQ(Label(view->txt_life), "3");
    EXPECT_TRUE(view->rect_time_info->gameObject()->activeSelf()) << "the garden has a time limit";
    engine::GameObjectPool* marks = engine::GameObjectPool::FindPool("LevelErrorItem");
    ASSERT_NE(marks, nullptr);
    engine::Vec2 spot = EmptySpot();

    Tap(spot);
    EXPECT_EQ(Label(view->txt_life), "2");
    EXPECT_EQ(marks->SpawnedCount(), 1) << "a mark where the player tapped";
    Seconds(1);
    EXPECT_EQ(marks->SpawnedCount(), 0) << "the mark went back to its pool";
    Tap(spot);
    EXPECT_EQ(Label(view->txt_life), "1");
    EXPECT_EQ(ShownHome(), nullptr);
    Tap(spot);
    ASSERT_TRUE(StepUntil([] { return ShownHome() != nullptr; }, 120))
        << "the last allowed miss fails the level";
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(Controller().LevelId().empty() || Controller().PreviewState() != LevelPreviewState::none);
    EXPECT_EQ(PlayerData::Instance().b_level, 1) << "a lost level is not passed";
}

TEST_F(LevelTimeAndMissesTest, ACountdownThatRunsOutFailsTheLevel) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(1, [](MainDBItemConfig& r) { r.time = 4; }));
    RadaVevLevelView* view = View();
    EXPECT_EQ(Label(view->txt_time), "00:04");
    Seconds(1.6f);
    EXPECT_EQ(Label(view->txt_time), "00:02") << "the label counts down";
    EXPECT_EQ(ShownHome(), nullptr);
    ASSERT_TRUE(StepUntil([] { return ShownHome() != nullptr; }, 240)) << "time out";
    EXPECT_EQ(PlayerData::Instance().b_level, 1);
}

TEST_F(LevelTimeAndMissesTest, ACountdownThatRunsOutUnderThePauseEndsOnTheHomeScreen) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(1, [](MainDBItemConfig& r) { r.time = 3; }));
    input->Key(Now(), engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return App::UI()->GetUI<LevelPauseView>() != nullptr; }, 30)) << "paused";
    ASSERT_TRUE(StepUntil([] { return ShownHome() != nullptr; }, 400)) << "time out, paused or not";
    Seconds(1);
    auto* pause = App::UI()->GetUI<LevelPauseView>();
    EXPECT_TRUE(pause == nullptr || pause->IsDestroyPending()) << "the level's end closes its pause";
    engine::Vec2 p;
    std::string why;
    EXPECT_TRUE(
        engine::ScriptTargets::Resolve("ui:HomeView/root/safe/scr_center/content/main_page/btn_play", p, why))
        << why;
    EXPECT_EQ(PlayerData::Instance().b_level, 1);
}

} // namespace
