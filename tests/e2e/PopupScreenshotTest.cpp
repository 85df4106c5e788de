// The settings popup over the home screen and the pause popup over a level, drawn headless at a
// quarter of the design resolution and compared with the committed references (docs/screens/ holds
// the same screens at full size). After a deliberate change to a popup, its art or the renderer, look
// at the new pictures and refresh them with:
//   VT_UPDATE_REFERENCE=1 ./test_e2e --gtest_filter='PopupScreenshot*'
#include <filesystem>
#include <fstream>
#include "e2e/support/GameSession.h"
#include "game/screens/popups/LevelPauseView.h"
#include "game/screens/popups/SettingView.h"
#include "support/ScreenPictures.h"

namespace {

using pictures::Distance;
using pictures::Hex;

class PopupScreenshotTest : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        StoreProgress({.level = 1, .tutorialDone = true, .coins = 120});
        // The settings footer shows the signed-in user's id: a fixed one keeps the picture stable.
        std::filesystem::create_directories(std::filesystem::path(dataDir) / "Cloud");
        std::ofstream(std::filesystem::path(dataDir) / "Cloud/user_id") << "5eed5eed5eed5eed\n";
        std::ofstream(std::filesystem::path(dataDir) / "Cloud/installation_id") << "5eed5eed5eed5eed5eed5e\n";
        Launch();
        ASSERT_TRUE(StepUntil([] { return HomeWithPreview() && SplashGone(); }, 300));
        Frames(30); // the home screen settles
    }
};

TEST_F(PopupScreenshotTest, TheSettingsPopupMatchesItsReference) {
    ASSERT_TRUE(Tap(SettingsButton));
    ASSERT_TRUE(StepUntil([] { return View<SettingView>() != nullptr; }, 30));
    // Music off, so the picture shows both looks of a switch.
    ASSERT_TRUE(Tap("ui:SettingView/root/panel/safe/scroll/content/music/btn_toggle"));
    Frames(30);
    pictures::Picture shot = pictures::ReadScreen();
    ASSERT_EQ(shot.width, screenWidth);
    if (!pictures::MatchesReference(shot, "settings")) GTEST_SKIP() << "reference written";
    // What the picture must show, whatever the reference: the cream panel over the whole screen, the
    // sound and vibration switches on (teal), music off (grey), the coral close button.
    EXPECT_LE(Distance(shot.At(60, 245), Hex(0xfff4df)), 40) << "the panel is cream";
    EXPECT_LE(Distance(shot.At(214, 120), Hex(0x2f8f83)), 40) << "sound is on";
    EXPECT_LE(Distance(shot.At(225, 171), Hex(0xcbbfa6)), 40) << "music is off";
    EXPECT_LE(Distance(shot.At(214, 222), Hex(0x2f8f83)), 40) << "vibration is on";
    EXPECT_LE(Distance(shot.At(30, 28), Hex(0xdb725c)), 40) << "the close button is coral";
}

TEST_F(PopupScreenshotTest, ThePausePopupMatchesItsReference) {
    // Over the second level, paused by the back key.
    ASSERT_TRUE(Tap(PlayButton));
    ASSERT_TRUE(StepUntil(LevelPlaying, 300));
    Back();
    ASSERT_TRUE(StepUntil([] { return View<LevelPauseView>() != nullptr; }, 30));
    ASSERT_TRUE(Tap("ui:LevelPauseView/root/panel/vibration/btn_toggle"));
    Frames(40); // its open animation
    pictures::Picture shot = pictures::ReadScreen();
    ASSERT_EQ(shot.width, screenWidth);
    if (!pictures::MatchesReference(shot, "pause")) GTEST_SKIP() << "reference written";
    // The dimmed game around the cream panel, sound and music on, vibration off, teal Continue and
    // coral Quit.
    EXPECT_LT(shot.At(20, 20)[0] + shot.At(20, 20)[1] + shot.At(20, 20)[2], 3 * 0x70) << "dimmed behind";
    EXPECT_LE(Distance(shot.At(60, 150), Hex(0xfff4df)), 40) << "the panel is cream";
    EXPECT_LE(Distance(shot.At(190, 175), Hex(0x2f8f83)), 40) << "sound is on";
    EXPECT_LE(Distance(shot.At(190, 212), Hex(0x2f8f83)), 40) << "music is on";
    EXPECT_LE(Distance(shot.At(204, 250), Hex(0xcbbfa6)), 40) << "vibration is off";
    EXPECT_LE(Distance(shot.At(135, 296), Hex(0x206764)), 40) << "Continue is deep teal";
    EXPECT_LE(Distance(shot.At(135, 341), Hex(0xee876f)), 40) << "Quit is coral";
}

} // namespace
