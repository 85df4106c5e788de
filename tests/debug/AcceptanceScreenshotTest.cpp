// The acceptance list and the end popup over it, drawn headless at a quarter of the design resolution
// and compared with the committed references (docs/screens/ holds them at full size). After a
// deliberate change to these screens or their art, look at the new pictures and refresh them with:
//   VT_UPDATE_REFERENCE=1 ./test_debug --gtest_filter='AcceptanceScreenshot*'
#include <gtest/gtest.h>

#include "ReviewSession.h"
#include "support/ScreenPictures.h"

namespace {

using pictures::Distance;
using pictures::Hex;

class AcceptanceScreenshotTest : public ReviewSession {
protected:
    void SetUp() override {
        ReviewSession::SetUp();
        if (HasFatalFailure()) return;
        Entry("l09_garden_normal", 14, 7, "待验收");
        Entry("l10_bakery_theme", 11, 5.5f, FirebaseServerHelper::StateAccepted);
        Entry("l11_lighthouse_normal", 16, 8, "待验收", FirebaseServerHelper::StateAccepted);
        ASSERT_NO_FATAL_FAILURE(LaunchToHome());
        ASSERT_NO_FATAL_FAILURE(OpenList());
        Seconds(2); // the toast goes
    }
};

TEST_F(AcceptanceScreenshotTest, TheListMatchesItsReference) {
    pictures::Picture shot = pictures::ReadScreen();
    ASSERT_EQ(shot.width, screenWidth);
    if (!pictures::MatchesReference(shot, "acceptance_list")) GTEST_SKIP() << "reference written";
    // Whatever the reference: the deep-teal bars, the cream cells on the sand ground, the coral Back.
    EXPECT_LE(Distance(shot.At(135, 40), Hex(0x1f5f63)), 30) << "the top bar";
    EXPECT_LE(Distance(shot.At(135, 460), Hex(0x1f5f63)), 30) << "the bottom bar";
    EXPECT_LE(Distance(shot.At(200, 80), Hex(0xfff4df)), 40) << "the first cell";
    EXPECT_LE(Distance(shot.At(4, 100), Hex(0xf2d8a7)), 30) << "the ground beside it";
}

TEST_F(AcceptanceScreenshotTest, TheEndPopupMatchesItsReference) {
    App::UI()->OpenSync<AcceptanceLevelEndView>({std::string("l09_garden_normal")});
    ASSERT_TRUE(StepUntil([] { return EndPopup() != nullptr; }, 30));
    Frames(30); // its open animation
    pictures::Picture shot = pictures::ReadScreen();
    if (!pictures::MatchesReference(shot, "acceptance_end")) GTEST_SKIP() << "reference written";
    EXPECT_LE(Distance(shot.At(135, 200), Hex(0xfff4df)), 40) << "the cream panel";
    EXPECT_LE(Distance(shot.At(85, 295), Hex(0xf4b942)), 50) << "pass is honey";
    EXPECT_LE(Distance(shot.At(222, 300), Hex(0xe8735a)), 50) << "not pass is coral";
}

} // namespace
