// The tutorial under the real level screen: a new player's first level played through all three
// steps, and a level won before the pinch, which must not leave the tutorial over the next screen.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/data/PlayerData.h"
#include "game/level/tutorial/TutorialView.h"
#include "game/level/screen/LevelScreenFixture.h"

using namespace vt_level;

namespace {

class TutorialOnTheLevelScreenTest : public LevelScreenFixture {
public:
    void SetUp() override {
        LevelScreenFixture::SetUp();
        PlayerData::Instance().b_level = 0;
        PlayerData::Instance().is_complete_new_user_tutorial = false;
        // Every instance within the tutorial's close view of the centre, so all can be tapped there.
        level.types = {
            {"key", {{9, 15}, {11, 15}}}, {"mug", {{10, 16.5f}}}, {"lamp", {{9, 13.5f}, {11, 13.5f}}}};
    }
    static TutorialView* Tutorial() { return App::UI()->GetUI<TutorialView>(); }
    // Runs the first two steps as a player would: wait for the camera, tap its treasure, press the guide.
    void ToThePinchStep() {
        ASSERT_TRUE(Play(level, LevelPlayType::AllDisplay, "5"));
        ASSERT_NE(Tutorial(), nullptr);
        Seconds(1.8f); // the overlay's wait and the camera's flight
        Map::InteractionItem* first = Logic()->TutorialTreasure();
        ASSERT_NE(first, nullptr);
        TapInstance(first);
        ASSERT_EQ(Tutorial()->CurrentStep(), TutorialView::Step::TreasureList);
        Tutorial()->_btnCollectUIGuide->Press();
        ASSERT_EQ(Tutorial()->CurrentStep(), TutorialView::Step::Zoom);
    }

    FixtureLevel level;
};

TEST_F(TutorialOnTheLevelScreenTest, TheFirstPinchHandsTheLevelBackToThePlayer) {
    ToThePinchStep();
    EXPECT_FALSE(View()->_viewCanvasGroup->blocksRaycasts) << "the level screen lets the pinch through";
    input->Pinch(engine::Time::frameCount + 1, {135, 240}, 1.5f, 6);
    Frames(10);
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_TRUE(View()->_viewCanvasGroup->blocksRaycasts);
    EXPECT_EQ(LevelCameraViewHandler::_isDisableMove, false);
    EXPECT_TRUE(PlayerData::Instance().is_complete_new_user_tutorial);
}

TEST_F(TutorialOnTheLevelScreenTest, ALevelWonBeforeThePinchTakesTheTutorialWithIt) {
    ToThePinchStep();
    for (const char* id : {"key", "mug", "lamp"})
        for (Map::InteractionItem* item : Shown(id))
            TapInstance(item);
    Seconds(3);
    ASSERT_EQ(Opened("LevelSuccessView"), 1) << "every treasure found during the pinch step";
    Frames(3);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(Tutorial(), nullptr) << "the tutorial does not stay over the next screen";
    EXPECT_FALSE(LevelCameraViewHandler::IsTutorialScale);
    EXPECT_FALSE(LevelCameraViewHandler::_isDisableMove) << "the next level's camera pans";
    EXPECT_FALSE(LevelCameraViewHandler::_isDisableUIMask);
}

} // namespace
