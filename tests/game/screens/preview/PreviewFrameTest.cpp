// The home frame's states and its alternative enter transition, and the Play zoom seen on screen: the
// window of the zoom shows the same level the frame showed, where the frame was.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/ui/RawImage.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/preview/GamePreviewCamera.h"
#include "game/screens/preview/MainEnterCamera.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/support/GameRootFixture.h"
#include "support/ScreenPictures.h"

using namespace engine;

namespace {

// The static helpers look the screen up again on each call and keep no pointer. Page() and Frame()
// give null while home is missing or inactive in the hierarchy, but Home() can still return a
// screen that is only hidden, which the tests use to check that it closed.
class PreviewFrameTest : public GameRootFixture {
protected:
    // Set in the constructor because gtest runs it before SetUp. 216 by 384 is a 9:16 screen, the
    // ratio the picture's height is checked against below.
    PreviewFrameTest() {
        screenWidth = 216;
        screenHeight = 384;
    }
    // Waits for a finished preview, not just for the home screen, since the frame's picture comes
    // some frames later. The lambda checks Frame() first because it is null until the page is
    // active.
    void StartAtHome() {
        StoreProgress(1, true);
        StartRoot();
        ASSERT_TRUE(StepUntil([this] { return Frame() && Frame()->IsPreviewSuccess(); }, 200));
    }
    // Adds 0.5 before the cast so that the count rounds to the nearest frame: 0.2 s gives 12
    // frames and 0.25 s gives 15.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    static HomeView* Home() { return App::UI()->GetUI<HomeView>(); }
    static MainLogicFragmentView* Page() {
        HomeView* home = Home();
        return home && home->gameObject()->activeInHierarchy() ? home->MainFragment() : nullptr;
    }
    static ScenePreviewWidget* Frame() {
        MainLogicFragmentView* page = Page();
        return page ? page->_scenePreviewWidget.Get() : nullptr;
    }
};

TEST_F(PreviewFrameTest, EachStateShowsItsOwnPartsOfTheFrame) {
    StartAtHome();
    ScenePreviewWidget* frame = Frame();
    // A failed ASSERT in StartAtHome leaves only that helper, so the pointer is checked again here
    // before it is used.
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* name;
        void (ScenePreviewWidget::*enter)();
        ScenePreviewWidget::State state;
        bool noLevelPanel, picture, placeholder, frameShown, downloadingCard;
    };
    // All the cases run on the same frame, so each state must also undo what the one before it
    // set. Preview comes last, which shows that the picture returns after two states that have
    // none.
    const std::vector<Case> cases = {
        {"no more level", &ScenePreviewWidget::SetNoMoreLevelState, ScenePreviewWidget::State::NoMoreLevel,
         true, false, true, false, false},
        {"downloading", &ScenePreviewWidget::SetDownloadStateShow, ScenePreviewWidget::State::Downloading,
         false, false, true, true, true},
        {"preview", &ScenePreviewWidget::SetPreviewStateShow, ScenePreviewWidget::State::Preview, false, true,
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (frame->*c.enter)();
        EXPECT_EQ(frame->CurrentState(), c.state);
        EXPECT_EQ(frame->IsPreviewSuccess(), c.state == ScenePreviewWidget::State::Preview);
        EXPECT_EQ(frame->_rectNoLevel->gameObject()->activeSelf(), c.noLevelPanel);
        EXPECT_EQ(frame->_rawImagePreview->texture() != nullptr, c.picture);
        EXPECT_EQ(frame->_rawImagePreview->gameObject()->activeSelf(), c.picture);
        EXPECT_EQ(frame->_imgDefault->gameObject()->activeSelf(), c.placeholder);
        EXPECT_EQ(frame->Rect()->gameObject()->activeSelf(), c.frameShown);
        ASSERT_NE(frame->_rectDownloading.Get(), nullptr) << "the home frame has its downloading card";
        EXPECT_EQ(frame->_rectDownloading->gameObject()->activeSelf(), c.downloadingCard);
        if (c.picture) {
            // The picture keeps the screen's proportions at the frame's width.
            Vec2 size = frame->_rawImagePreview->rectTransform()->sizeDelta();
            // The height follows from the width through the 216 by 384 screen: a picture 108 wide
            // must be 192 high.
            EXPECT_FLOAT_EQ(size.x, frame->GetSize().x);
            EXPECT_NEAR(size.y, size.x * 384.f / 216.f, 0.01f);
            // Compares pointers: the frame shows the preview camera's current capture itself, not
            // another texture that looks like it.
            EXPECT_EQ(frame->_rawImagePreview->texture(), GamePreviewCamera::Instance()->CurrentCapture());
        }
    }
}

TEST_F(PreviewFrameTest, TheExpandingFrameFillsTheScreenThenClosesHomeAndTakesItsPlaceBack) {
    StartAtHome();
    ScenePreviewWidget* frame = Frame();
    RectTransform* rect = frame->Rect();
    // Size and position are read before the expansion starts, because the end of the test compares
    // the restored frame with them.
    Vec2 size = rect->sizeDelta();
    Vec2 pos = rect->anchoredPosition();
    std::vector<bool> homeShownAtCallback;
    // The vector records both how often the callback runs and whether home was still active at
    // that moment, so comparing it with a single true checks both at once.
    frame->ExpandPreviewFrame([&] { homeShownAtCallback.push_back(Home()->gameObject()->activeSelf()); });
    Seconds(0.2f);
    // Mid-way the picture follows the frame's width on every step.
    EXPECT_GT(rect->sizeDelta().x, size.x);
    EXPECT_FLOAT_EQ(frame->_rawImagePreview->rectTransform()->sizeDelta().x, rect->rect().width);
    // 12 and 15 frames make 0.45 s: the rise is over but the callback has not come. The next 0.1 s
    // brings the total to 0.55 s, by which time it must have run.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -120.f) << "the rise takes 0.4 s";
    EXPECT_TRUE(homeShownAtCallback.empty());
    Seconds(0.1f);
    ASSERT_EQ(homeShownAtCallback, std::vector<bool>{true})
        << "the callback comes before the home screen closes";
    Frames(30);
    EXPECT_FALSE(Home()->gameObject()->activeSelf()) << "closed (kept hidden)";
    // Home is hidden and not destroyed, so the frame has to return to its old size and place, or
    // the next opening would start with it expanded.
    EXPECT_EQ(rect->sizeDelta(), size);
    EXPECT_EQ(rect->anchoredPosition(), pos);
    EXPECT_FLOAT_EQ(frame->_rawImagePreview->rectTransform()->sizeDelta().x, rect->rect().width);
}

TEST_F(PreviewFrameTest, PlayZoomsFromTheFrameIntoTheLevelShownThroughIt) {
    StartAtHome();
    ScenePreviewWidget* frame = Frame();
    Frames(2);
    // Where the frame shows the level on the home screen.
    pictures::Picture home;
    ASSERT_TRUE(Graphics::ReadPixels(home.rgba, home.width, home.height));
    // Screen points count up from the bottom and picture rows count down from the top, so the
    // height is needed to flip them: with 384 rows, y 100 becomes row 283.
    const int h = home.height;
    Vec3 corners[4];
    frame->Rect()->GetWorldCorners(corners);
    Camera* ui = GameObject::Find("UIRoot/UICamera")->GetComponent<Camera>();
    Vec3 lo = ui->WorldToScreenPoint(corners[0]), hi = ui->WorldToScreenPoint(corners[2]);
    // Sample points inside the frame, in top-left pixel rows.
    std::vector<std::array<int, 2>> inside;
    // Nine points between 30% and 70% of the frame on each axis, which keeps them away from its
    // edge.
    for (float fx : {0.3f, 0.5f, 0.7f})
        for (float fy : {0.3f, 0.5f, 0.7f})
            inside.push_back({static_cast<int>(lo.x + (hi.x - lo.x) * fx),
                              h - 1 - static_cast<int>(lo.y + (hi.y - lo.y) * fy)});

    Page()->_btnPlay->onClick.Invoke();
    Frames(1);
    MainEnterCamera* enter = MainEnterCamera::Instance();
    ASSERT_TRUE(enter->IsEntering());
    pictures::Picture zoom;
    ASSERT_TRUE(Graphics::ReadPixels(zoom.rgba, zoom.width, zoom.height));
    // The sample points were worked out on the home picture and are reused on this one, so both
    // must have the same size.
    ASSERT_EQ(zoom.width, home.width);
    // The window shows the live map where the frame showed its picture of it.
    int close = 0;
    for (auto [x, y] : inside)
        if (pictures::Distance(home.At(x, y), zoom.At(x, y)) <= 40) ++close;
    // The frame held a captured picture while the window draws the live map, so the pixels need
    // not match exactly: a distance up to 40 counts as the same and two of the nine points may
    // differ.
    EXPECT_GE(close, 7) << "of 9 points inside the frame";
    // Outside the window the home screen's background is drawn, not the map.
    RawImage* piece = enter->rectBg->gameObject()->GetComponentInChildren<RawImage>();
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->texture(), nullptr);

    ASSERT_TRUE(StepUntil([&] { return !enter->IsEntering(); }, 90));
    EXPECT_FALSE(Home()->gameObject()->activeSelf());
    Camera* level = GameObject::Find("GameRoot/GameCamera")->GetComponent<Camera>();
    // The end of the zoom and the switch to the level camera need not fall on the same frame, so
    // the switch gets its own wait of up to 120 steps.
    EXPECT_TRUE(StepUntil([&] { return level->enabled(); }, 120)) << "the level camera takes over";
}

} // namespace
