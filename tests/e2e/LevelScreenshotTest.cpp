// The level screen drawn headless. The start of a level is compared at a quarter of the design
// resolution with the committed reference tests/data/e2e/level_start.png; the pictures of
// docs/screens/level.md (start, a hint circle mid-level, the win) are the same screens at full size.
// After a deliberate change to the level screen, its art or the renderer, look at the new pictures
// and refresh both with: VT_UPDATE_REFERENCE=1 ./test_e2e --gtest_filter='LevelScreenshot*'
#include <gtest/gtest.h>

#include <string>

#include "e2e/LevelPlayFixture.h"
#include "engine/render/Texture.h"
#include "game/data/MainDailyChestData.h"
#include "support/ScreenPictures.h"

namespace {

using pictures::Distance;
using pictures::Picture;
using pictures::Updating;

class LevelScreenshotTest : public LevelPlayFixture {
protected:
    // The first level of a returning player, its entrance over and its list settled.
    void StartLevel() {
        ASSERT_NO_FATAL_FAILURE(PlayFromHome(0));
        Seconds(1);
    }
};

TEST_F(LevelScreenshotTest, TheStartOfALevelMatchesItsReference) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Picture shot = pictures::ReadScreen();
    ASSERT_EQ(shot.width, screenWidth);
    const std::string reference = std::string(VT_SOURCE_DIR) + "/tests/data/e2e/level_start.png";
    if (Updating()) {
        ASSERT_TRUE(engine::WritePng(reference, shot.width, shot.height, shot.rgba.data()));
        GTEST_SKIP() << "reference written: " << reference;
    }
    // What the picture must show whatever the reference: the teal pause button at the top left, the
    // cream info panel at the bottom with the honey hint button beside it, the banner strip below.
    EXPECT_LE(Distance(shot.At(18, 18), {0x2f, 0x8f, 0x83}), 50) << "the pause button is teal";
    EXPECT_LE(Distance(shot.At(40, 395), {0xff, 0xf4, 0xdf}), 30) << "the info panel is cream";
    auto hint = shot.At(245, 400);
    EXPECT_GT(hint[0], hint[2] + 60) << "the hint button is honey";
    EXPECT_LE(Distance(shot.At(135, 470), {0x1f, 0x5f, 0x63}), 30) << "the banner space is deep teal";

    Picture ref = pictures::ReadPng(reference);
    ASSERT_EQ(ref.width, shot.width);
    ASSERT_EQ(ref.height, shot.height);
    const int off = pictures::PixelsOff(shot, ref);
    EXPECT_LE(off, shot.width * shot.height / 200) << off << " pixels differ from " << reference;
}

// The full-size pictures of the notes, written only when references are refreshed.
class LevelScreenshotDocsTest : public LevelScreenshotTest {
protected:
    LevelScreenshotDocsTest() {
        screenWidth = 1080;
        screenHeight = 1920;
    }
    static void Save(const std::string& name) {
        Picture f = pictures::ReadScreen();
        const std::string path = std::string(VT_SOURCE_DIR) + "/docs/screens/" + name;
        EXPECT_TRUE(engine::WritePng(path, f.width, f.height, f.rgba.data())) << path;
    }
};

TEST_F(LevelScreenshotDocsTest, WritesTheLevelPicturesOfTheNotes) {
    if (!Updating()) GTEST_SKIP() << "only when references are refreshed";
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Save("level_start.png");

    TapItem(Remaining().front());
    Seconds(1.5f);
    TapWidget(View()->HintPropWidget()->transform());
    Seconds(1.3f);
    Save("level_hint.png");

    // The daily chest is not due after this win, so the success screen shows its buttons.
    ASSERT_NO_FATAL_FAILURE(WinWithoutChest());
    Seconds(3);
    Save("level_win.png");
}

} // namespace
