// A new install played through: level 0 opens without the home screen, the tutorial's three steps
// (the camera flies to the first treasure, a tap finds it, the list guide, the pinch), then every
// remaining treasure tapped where it is drawn, each counted into the list's "k/N"; the last find
// wins the level once its item has landed, and the player's stored level is 1.
#include <gtest/gtest.h>

#include "e2e/LevelPlayFixture.h"

namespace {

class LevelNewPlayerTest : public LevelPlayFixture {};

TEST_F(LevelNewPlayerTest, ANewPlayerLearnsThroughTheTutorialAndWinsLevelZero) {
    ASSERT_NO_FATAL_FAILURE(StartNewPlayer());
    EXPECT_EQ(ShownHome(), nullptr) << "no home screen before the first level";
    EXPECT_EQ(Controller().LevelId(), "l01_kitchen_normal");
    TutorialView* tutorial = App::UI()->GetUI<TutorialView>();
    ASSERT_NE(tutorial, nullptr);
    Frames(1); // the tutorial's start step
    EXPECT_TRUE(PlayerData::Instance().is_complete_new_user_tutorial) << "marked done as it opens";
    const int total = Controller().Model()->progress_model->treasure_total_num;
    EXPECT_EQ(Progress(), "0/" + std::to_string(total));

    // Step 1: the camera flies to the instance nearest the map's centre.
    Map::InteractionItem* first = Logic()->TutorialTreasure();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(StepUntil(
        [] { return LevelCamera()->orthographicSize == RadaVevLevelLogic::TutorialCameraSize; }, 120));
    Seconds(0.2f);
    engine::Vec3 at = LevelCamera()->transform()->position();
    engine::Vec3 target = Controller().GetLevelCameraViewHandler()->GetTreasureCamPos(
        first->transform()->position(), RadaVevLevelLogic::TutorialCameraSize);
    EXPECT_NEAR(at.x, target.x, 0.01f);
    EXPECT_NEAR(at.y, target.y, 0.01f);
    Tap(ScreenOf(first->transform()->position()));
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "found";
    EXPECT_EQ(tutorial->CurrentStep(), TutorialView::Step::TreasureList);

    // Step 2: the list guide's button; step 3: one pinch ends the tutorial.
    TapWidget(tutorial->_btnCollectUIGuide->transform());
    ASSERT_EQ(tutorial->CurrentStep(), TutorialView::Step::Zoom);
    Pinch(0.8f);
    ASSERT_TRUE(StepUntil([] { return App::UI()->GetUI<TutorialView>() == nullptr; }, 30)) << "tutorial over";
    EXPECT_FALSE(Logic()->IsTutorialRunning());
    Seconds(1);
    EXPECT_EQ(Progress(), "1/" + std::to_string(total));

    // Every other treasure where the player sees it; each landing counts.
    int found = 1;
    int64_t lastTap = 0;
    for (std::vector<Map::InteractionItem*> left = Remaining(); !left.empty(); left = Remaining()) {
        ASSERT_LT(found, total) << "more left than the level lists";
        Map::InteractionItem* item = left.front();
        TapItem(item);
        ASSERT_FALSE(item->gameObject()->activeSelf())
            << item->gameObject()->name << " was not found by its tap";
        ++found;
        lastTap = engine::Time::frameCount;
        if (found < total) {
            Seconds(1.2f);
            EXPECT_EQ(Progress(), std::to_string(found) + "/" + std::to_string(total));
        }
    }
    EXPECT_EQ(found, total);
    const std::string all = std::to_string(total) + "/" + std::to_string(total);
    ASSERT_TRUE(StepUntil([&] { return Progress() == all || Success(); }, 300));
    EXPECT_EQ(Progress(), all) << "the last find is counted before the win";
    EXPECT_EQ(Success(), nullptr);
    ASSERT_TRUE(StepUntil([] { return Success() != nullptr; }, 300)) << "the level is won";
    float after = static_cast<float>(engine::Time::frameCount - lastTap) / 60.f;
    EXPECT_GT(after, 1.f) << "the win waits for the last item's flight";
    EXPECT_LT(after, 3.f);
    EXPECT_EQ(PlayerData::Instance().b_level, 1);
    EXPECT_EQ(StoredLevel(), 1);
}

} // namespace
