// The home screen of a returning player, drawn headless at a quarter of the design resolution and
// compared with the committed reference (docs/screens/home.png is the same screen at full size).
// After a deliberate change to the home screen, its art or the renderer, look at the new picture and
// refresh the reference with: VT_UPDATE_REFERENCE=1 ./test_screens --gtest_filter='HomeScreenshot*'
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/AppConfig.h"
#include "engine/render/Texture.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/support/GameRootFixture.h"
#include "support/ScreenPictures.h"

using namespace engine;

namespace {

using pictures::Distance;
using pictures::Picture;

class HomeScreenshotTest : public GameRootFixture {
protected:
    HomeScreenshotTest() {
        screenWidth = 270;
        screenHeight = 480;
    }
    // The home page with its preview drawn, the splash gone.
    static bool HomeShown() {
        return StepUntil(
            [] {
                HomeView* home = App::UI()->GetUI<HomeView>();
                MainLogicFragmentView* page = home ? home->MainFragment() : nullptr;
                return page && page->ParentView() && page->_scenePreviewWidget->IsPreviewSuccess() &&
                       SplashGone();
            },
            240);
    }
};

TEST_F(HomeScreenshotTest, TheHomeScreenMatchesItsReference) {
    StoreProgress(1, true);
    StartRoot();
    ASSERT_TRUE(HomeShown());
    Frames(30); // the button and counter settle
    Picture shot = pictures::ReadScreen();
    ASSERT_EQ(shot.width, screenWidth);
    const std::string reference = std::string(VT_SOURCE_DIR) + "/tests/data/screens/home.png";
    if (pictures::Updating()) {
        ASSERT_TRUE(WritePng(reference, shot.width, shot.height, shot.rgba.data()));
        GTEST_SKIP() << "reference written: " << reference;
    }
    // What the picture must show, whatever the reference: the green Play button near the bottom
    // (above the banner's room), the cream chest card above it, the cream coin pill at the top left.
    auto play = shot.At(85, 430);
    EXPECT_GT(play[1], play[0] + 30) << "Play is green";
    EXPECT_LE(Distance(shot.At(230, 368), {0xff, 0xf4, 0xdf}), 40) << "the chest card is cream";
    EXPECT_LE(Distance(shot.At(40, 20), {0xff, 0xf4, 0xdf}), 40) << "the coin pill is cream";
    EXPECT_LE(Distance(shot.At(120, 376), {0x1f, 0x5f, 0x63}), 40) << "the chest bar's frame is deep teal";

    Picture ref = pictures::ReadPng(reference);
    ASSERT_EQ(ref.width, shot.width);
    ASSERT_EQ(ref.height, shot.height);
    const int off = pictures::PixelsOff(shot, ref);
    EXPECT_LE(off, shot.width * shot.height / 200) << off << " pixels differ from " << reference;
}

} // namespace

namespace {

// A phone with a notch and a home bar: 132 and 48 design pixels, a quarter of that on this screen.
TEST_F(HomeScreenshotTest, WithANotchTheTopBarMovesDownByTheInsetAndNothingIsDrawnUnderIt) {
    constexpr int Top = 33, Bottom = 12;
    AppConfig::Set("safeArea", nlohmann::json{{"top", Top}, {"bottom", Bottom}});
    StoreProgress(1, true);
    StartRoot();
    ASSERT_TRUE(HomeShown());
    Frames(30);
    Picture shot = pictures::ReadScreen();
    // The same screen without the notch, as committed.
    Picture plain = pictures::ReadPng(pictures::ReferencePath("home"));
    ASSERT_EQ(plain.width, shot.width);
    ASSERT_EQ(plain.height, shot.height);
    const std::array<int, 3> cream{0xff, 0xf4, 0xdf};
    // The coin pill (left) and the gear (right): the rows they fill without a notch are the same
    // pixels Top rows lower with it.
    struct Widget {
        const char* what;
        int x0, x1;
    } widgets[] = {{"coin pill", 12, 84}, {"gear", 228, 258}};
    for (const Widget& w : widgets) {
        SCOPED_TRACE(w.what);
        int off = 0, cells = 0;
        for (int y = 12; y < 44; ++y)
            for (int x = w.x0; x < w.x1; ++x, ++cells)
                if (Distance(plain.At(x, y), shot.At(x, y + Top)) > 40) ++off;
        EXPECT_LE(off, cells / 20) << "moved down by the inset";
        int creamUnderNotch = 0;
        for (int y = 0; y < Top; ++y)
            for (int x = w.x0; x < w.x1; ++x)
                if (Distance(shot.At(x, y), cream) <= 24) ++creamUnderNotch;
        EXPECT_EQ(creamUnderNotch, 0) << "no widget under the notch";
    }
    // The Play button sits above the home bar, as without it.
    auto play = shot.At(85, 430 - Bottom);
    EXPECT_GT(play[1], play[0] + 30) << "Play is green";
}

} // namespace
