// The home screen of a returning player, drawn headless at a quarter of the design resolution and
// compared with the committed reference (docs/screens/home.png is the same screen at full size).
// After a deliberate change to the home screen, its art or the renderer, look at the new picture and
// refresh the reference with: VT_UPDATE_REFERENCE=1 ./test_screens --gtest_filter='HomeScreenshot*'
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "screens/support/GameRootFixture.h"

using namespace engine;

namespace {

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

int Distance(std::array<int, 3> a, std::array<int, 3> b) {
    int d = 0;
    for (int i = 0; i < 3; ++i)
        d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

class HomeScreenshotTest : public GameRootFixture {
protected:
    HomeScreenshotTest() {
        screenWidth = 270;
        screenHeight = 480;
    }
    static Frame Read() {
        Frame f;
        EXPECT_TRUE(Graphics::ReadPixels(f.rgba, f.width, f.height));
        return f;
    }
    Frame ReadReference(const std::string& path) {
        auto tex = Texture::LoadFromFile(path);
        EXPECT_TRUE(tex) << path;
        if (!tex) return {};
        Graphics::BeginFrame(Color::Black());
        Vec2 corners[4] = {{0, 0},
                           {static_cast<float>(screenWidth), 0},
                           {static_cast<float>(screenWidth), static_cast<float>(screenHeight)},
                           {0, static_cast<float>(screenHeight)}};
        Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, Color::White(), BlendMode::None);
        return Read();
    }
};

TEST_F(HomeScreenshotTest, TheHomeScreenMatchesItsReference) {
    StoreProgress(1, true);
    StartRoot();
    ASSERT_TRUE(StepUntil(
        [] {
            HomeView* home = App::UI()->GetUI<HomeView>();
            MainLogicFragmentView* page = home ? home->MainFragment() : nullptr;
            return page && page->ParentView() && page->_scenePreviewWidget->IsPreviewSuccess() &&
                   SplashGone();
        },
        240));
    Frames(30); // the button and counter settle
    Frame shot = Read();
    ASSERT_EQ(shot.width, screenWidth);
    const std::string reference = std::string(VT_SOURCE_DIR) + "/tests/data/screens/home.png";
    if (std::getenv("VT_UPDATE_REFERENCE")) {
        ASSERT_TRUE(WritePng(reference, shot.width, shot.height, shot.rgba.data()));
        GTEST_SKIP() << "reference written: " << reference;
    }
    // What the picture must show, whatever the reference: the green Play button near the bottom,
    // the cream chest card above it, the cream coin pill at the top left.
    auto play = shot.At(85, 452);
    EXPECT_GT(play[1], play[0] + 30) << "Play is green";
    EXPECT_LE(Distance(shot.At(230, 390), {0xff, 0xf4, 0xdf}), 40) << "the chest card is cream";
    EXPECT_LE(Distance(shot.At(40, 20), {0xff, 0xf4, 0xdf}), 40) << "the coin pill is cream";
    EXPECT_LE(Distance(shot.At(120, 398), {0x1f, 0x5f, 0x63}), 40) << "the chest bar's frame is deep teal";

    Frame ref = ReadReference(reference);
    ASSERT_EQ(ref.width, shot.width);
    int off = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (Distance(shot.At(x, y), ref.At(x, y)) > 24) ++off;
    EXPECT_LE(off, shot.width * shot.height / 200) << off << " pixels differ from " << reference;
}

} // namespace
