// A scene view with two popups stacked on it, drawn headless and compared with the committed
// reference picture. Set VT_UPDATE_REFERENCE=1 to write a new reference after a deliberate change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Graphics.h"
#include "support/ScreenPictures.h"
#include "tests/framework/ui/UIKitFixture.h"

using namespace uitest;

namespace {

constexpr int Width = 270; // a quarter of the design resolution
constexpr int Height = 480;

using pictures::Distance;
using pictures::Hex;
using pictures::Picture;

class UIKitScreenshotTest : public UIKitFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartGraphics(Width, Height);
        StartHost();
    }
};

TEST_F(UIKitScreenshotTest, SceneViewWithTwoStackedPopupsMatchesTheReference) {
    kit->OpenSync<UITestSceneView>();
    kit->OpenSync<UITestPopup>();
    kit->OpenSync<UITestPopup2>();
    Frames(20); // both open animations are over
    ASSERT_FALSE(kit->GetUI<UITestPopup>()->gameObject()->activeSelf());
    Picture shot = pictures::ReadScreen();
    ASSERT_EQ(shot.width, Width);
    ASSERT_EQ(shot.height, Height);

    // What the stack shows: the scene, the top popup's plum title bar, and sky where the hidden
    // popup's teal title bar would be.
    EXPECT_LE(Distance(shot.At(135, 268), Hex(0x6b3f69)), 3);
    EXPECT_LE(Distance(shot.At(135, 95), Hex(0xbfe3ef)), 3);
    EXPECT_LE(Distance(shot.At(10, 470), Hex(0xf2d8a7)), 3);
    EXPECT_LE(Distance(shot.At(50, 65), Hex(0xf4b942)), 3);

    const std::string path =
        std::string(VT_SOURCE_DIR) + "/tests/data/framework/ui/reference/scene_two_popups.png";
    if (pictures::Updating()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(engine::Graphics::SaveScreenshot(path));
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << "no reference picture; run with VT_UPDATE_REFERENCE=1";
    Picture ref = pictures::ReadPng(path);
    ASSERT_EQ(ref.width, Width);
    ASSERT_EQ(ref.height, Height);
    // Edges may round differently between rasterisers; the picture may not.
    const int off = pictures::PixelsOff(shot, ref);
    EXPECT_LE(off, Width * Height / 200) << off << " pixels differ from " << path;
}

} // namespace
