#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "framework/core/EventKit.h"
#include "game/level/LevelHintItem.h"

using namespace vt_level;
using engine::Vec2;
using engine::Vec3;

namespace {

// A loaded fixture level whose camera handler is started as the level screen starts it, recording
// the hits and misses it reports.
class LevelCameraTest : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::AddSource(input);
        ASSERT_TRUE(Load(level, LevelPlayType::AllDisplay, "9"));
        handler = Controller().GetLevelCameraViewHandler();
        ASSERT_NE(handler, nullptr);
        handler->InitLevelCamera(
            camera, level.leftBottom, level.rightTop,
            [this](Vec3, const std::string& id, Map::InteractionItem* item) { hits.emplace_back(id, item); },
            [this](Vec3 p) { misses.push_back(p); });
        App::Event()->AddEvent(
            GameConst::Event_LevelCameraViewChange,
            EventDelegate<Vec2, Vec2>([this](Vec2 lo, Vec2 hi) { views.emplace_back(lo, hi); }));
    }
    void TearDown() override {
        engine::Input::RemoveSource(input);
        LevelFixture::TearDown();
    }
    Vec2 ScreenOf(Vec2 world) const {
        Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    int64_t Now() const { return engine::Time::frameCount; } // the frame that runs next

    FixtureLevel level;
    LevelCameraViewHandler* handler = nullptr;
    std::shared_ptr<engine::ScriptedInputSource> input;
    std::vector<std::pair<std::string, Map::InteractionItem*>> hits;
    std::vector<Vec3> misses;
    std::vector<std::pair<Vec2, Vec2>> views;
};

TEST_F(LevelCameraTest, ATapOnAnInstanceIsAHitWithItsIdAndBesideItAMiss) {
    camera->transform()->SetPosition({6, 8, -10});
    input->Tap(Now(), ScreenOf({6.3f, 8.2f}));
    Frames(4);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, "mug");
    EXPECT_EQ(hits[0].second->gameObject()->name, "mug");
    input->Tap(Now(), ScreenOf({8, 11}));
    Frames(4);
    EXPECT_EQ(hits.size(), 1u);
    ASSERT_EQ(misses.size(), 1u);
    Vec2 expected = ScreenOf({8, 11});
    EXPECT_NEAR(misses[0].x, expected.x, 0.5f);
}

TEST_F(LevelCameraTest, OneFrameTouchesLongTouchesAndMovedTouchesAreNotTaps) {
    camera->transform()->SetPosition({6, 8, -10});
    Vec2 at = ScreenOf({6, 8});
    // The engine shows every touch for at least one frame before it ends, so a touch of which the
    // camera sees one frame only is one whose first frame it did not handle.
    int64_t f = Now();
    handler->DisableLevelCamera();
    input->Add(f, {engine::InputEvent::Kind::TouchDown, 0, 0, at});
    input->Add(f, {engine::InputEvent::Kind::TouchUp, 0, 0, at});
    Frames(1);
    handler->InitLevelCamera(
        camera, level.leftBottom, level.rightTop,
        [this](Vec3, const std::string& id, Map::InteractionItem* item) { hits.emplace_back(id, item); },
        [this](Vec3 p) { misses.push_back(p); });
    Frames(3);
    EXPECT_TRUE(hits.empty());
    // Held still for 0.35 s (21 frames at 1/60 s).
    f = Now();
    input->Add(f, {engine::InputEvent::Kind::TouchDown, 0, 0, at});
    input->Add(f + 21, {engine::InputEvent::Kind::TouchUp, 0, 0, at});
    Frames(25);
    EXPECT_TRUE(hits.empty());
    // Moved 20 pixels away and back: beyond half a millimetre even on a dense screen.
    f = Now();
    input->Add(f, {engine::InputEvent::Kind::TouchDown, 0, 0, at});
    input->Add(f + 1, {engine::InputEvent::Kind::TouchMove, 0, 0, at + Vec2{20, 0}});
    input->Add(f + 2, {engine::InputEvent::Kind::TouchMove, 0, 0, at});
    input->Add(f + 3, {engine::InputEvent::Kind::TouchUp, 0, 0, at});
    Frames(6);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(misses.empty());
    // A still touch of a few frames is a tap.
    f = Now();
    input->Add(f, {engine::InputEvent::Kind::TouchDown, 0, 0, at});
    input->Add(f + 5, {engine::InputEvent::Kind::TouchUp, 0, 0, at});
    Frames(8);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_NEAR(handler->MoveThresholdPixels(), 264 * 0.05f / 2.54f, 1e-3f); // headless screens report 0 dpi
}

TEST_F(LevelCameraTest, PanningStopsAtTheBoundsAndReportsTheViewBeforeTheCorrection) {
    // At size 8 on a 1080x1920 screen the view is 9 x 16 units.
    camera->transform()->SetPosition({10, 15, -10});
    handler->MoveCamera({-20, 0});
    auto edge = handler->GetCameraEdge();
    EXPECT_NEAR(edge.first.x, 0, 1e-3f);
    EXPECT_NEAR(edge.second.x, 9, 1e-3f);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_NEAR(views[0].first.x, -14.5f, 1e-3f);
    handler->MoveCamera({0, 40});
    EXPECT_NEAR(handler->GetCameraEdge().second.y, 30, 1e-3f);
    // A drag pans the map with the finger.
    Vec3 before = camera->transform()->position();
    input->Drag(Now(), {640, 500}, {540, 500}, 4);
    Frames(8);
    EXPECT_GT(camera->transform()->position().x, before.x);
    EXPECT_TRUE(hits.empty() && misses.empty());
}

TEST_F(LevelCameraTest, DesktopInputPansWithTheRightButtonZoomsWithTheWheelAndHitTestsALeftPress) {
    using Kind = engine::InputEvent::Kind;
    camera->orthographicSize = 8;
    camera->transform()->SetPosition({10, 15, -10});
    // Right button held, pointer 6 px right: the axis reads 0.6, the map pans 0.6 x dt x -100.
    input->Add(Now(), {Kind::MouseDown, 0, 1, {500, 900}});
    input->Add(Now() + 1, {Kind::MouseMove, 0, 1, {506, 900}});
    Frames(2);
    float x = camera->transform()->position().x;
    handler->EditorTouchUpdate();
    EXPECT_NEAR(camera->transform()->position().x, x - 0.6f * engine::Time::deltaTime * 100.f, 1e-3f);
    input->Add(Now(), {Kind::MouseUp, 0, 1, {506, 900}});
    Frames(1);
    x = camera->transform()->position().x;
    handler->EditorTouchUpdate();
    EXPECT_FLOAT_EQ(camera->transform()->position().x, x) << "no pan without the right button";

    // Two notches toward the player: the axis reads -0.2 and the view grows by 0.5.
    input->Add(Now(), {Kind::Wheel, 0, 0, {500, 900}, {0, -2}});
    Frames(1);
    float size = camera->orthographicSize;
    handler->EditorTouchUpdate();
    EXPECT_NEAR(camera->orthographicSize, size + 0.5f, 1e-4f);
    Frames(20);

    // A left press hit-tests at the pointer.
    input->Add(Now(), {Kind::MouseDown, 0, 0, ScreenOf({6.3f, 8.2f})});
    Frames(1);
    ASSERT_TRUE(hits.empty());
    handler->EditorTouchUpdate();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, "mug");
}

TEST_F(LevelCameraTest, ZoomIsClampedToItsLimitsAndKeepsTheOldSizeWhenTheViewWouldNotFit) {
    camera->transform()->SetPosition({10, 15, -10});
    handler->ScaleCamera(100);
    EXPECT_FLOAT_EQ(camera->orthographicSize, LevelCameraViewHandler::minScaleSize);
    handler->ScaleCamera(-100);
    EXPECT_FLOAT_EQ(camera->orthographicSize, LevelCameraViewHandler::maxScaleSize);
    // Size 16 would be 18 x 32 units: taller than the 30-unit map, so the old size stays.
    LevelCameraViewHandler::maxScaleSize = 20;
    handler->ScaleCamera(-4);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12);
    // A zoom near an edge pulls the view back inside.
    camera->orthographicSize = 6;
    camera->transform()->SetPosition({4, 15, -10});
    handler->ScaleCamera(-2);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
    EXPECT_NEAR(handler->GetCameraEdge().first.x, 0, 1e-3f);
    // Spreading two fingers zooms in.
    camera->transform()->SetPosition({10, 15, -10});
    input->Pinch(Now(), {540, 960}, 1.5f, 5);
    Frames(8);
    EXPECT_LT(camera->orthographicSize, 8);
    LevelCameraViewHandler::SetLevelCameraHandlerState(false, true, false);
    float size = camera->orthographicSize;
    handler->ScaleCamera(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, size);
}

TEST_F(LevelCameraTest, AViewOutsideTheZoomLimitsIsBroughtBackByTheFingersWithoutAJump) {
    // The tutorial's close-up (4) lies below the smallest size, a hint's size can lie above the
    // largest on a small map: a zoom never snaps such a view to the limit, and never pushes it further
    // out of the range.
    struct Case {
        float start, maxSize, scale, expected;
    };
    const Case cases[] = {
        {4, 12, 0.5f, 4},        // spreading at the close-up: no further in, and no jump out to 6
        {4, 12, -0.5f, 4.5f},    // pinching: out by what the fingers did
        {5.8f, 12, -0.5f, 6.3f}, // crossing the limit on the way back is not held at it
        {13, 12, -0.5f, 13},     // above the largest: no further out
        {13, 12, 0.5f, 12.5f},   // and back in by what the fingers did
        {8, 12, 100, 6},         // inside the range the limits hold as before
        {8, 12, -100, 12},
    };
    for (const Case& c : cases) {
        camera->transform()->SetPosition({10, 15, -10});
        camera->orthographicSize = c.start;
        LevelCameraViewHandler::maxScaleSize = c.maxSize;
        handler->ScaleCamera(c.scale);
        EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-4f) << "from " << c.start << " by " << c.scale;
    }
    // A real spread at the close-up leaves the size where it is.
    camera->orthographicSize = 4;
    input->Pinch(Now(), {540, 960}, 1.5f, 5);
    Frames(8);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
}

TEST_F(LevelCameraTest, TheHintCircleCountsForItsInstanceUnlessHintTapsAreOff) {
    camera->transform()->SetPosition({10, 15, -10});
    Map::InteractionItem* lamp = Controller().AllTreasures().Find("lamp")->front().Get();
    auto* circleGo = engine::GameObject::Create("LevelHintItem");
    circleGo->transform()->SetPosition({14, 20, 0});
    circleGo->AddComponent<engine::CircleCollider2D>()->radius = 1;
    circleGo->AddComponent<LevelHintItem>()->SetTarget(lamp);
    handler->CheckClickTreasure(camera->WorldToScreenPoint({14, 20, 0}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, "lamp");
    EXPECT_EQ(hits[0].second, lamp);
    LevelCameraViewHandler::IsCanCheckClickHint = false;
    handler->CheckClickTreasure(camera->WorldToScreenPoint({14, 20, 0}));
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(misses.size(), 1u);
}

TEST_F(LevelCameraTest, MovingToATreasureCentresItInsideTheBounds) {
    camera->transform()->SetPosition({10, 15, -10});
    Vec3 inside = handler->GetTreasureCamPos({6, 8, 0}, 4);
    EXPECT_NEAR(inside.x, 6, 1e-3f);
    EXPECT_NEAR(inside.y, 8, 1e-3f);
    Vec3 corner = handler->GetTreasureCamPos({0.5f, 0.5f, 0}, 8);
    EXPECT_NEAR(corner.x, 4.5f, 1e-3f);
    EXPECT_NEAR(corner.y, 8, 1e-3f);
    bool done = false;
    views.clear();
    handler->MoveCameraToTreasure({2, 2, 0}, 8, [&] { done = true; });
    Frames(70);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
    EXPECT_NEAR(camera->transform()->position().x, 4.5f, 1e-3f);
    EXPECT_EQ(views.size(), 1u);
    handler->DisableLevelCamera();
    input->Tap(Now(), ScreenOf({6, 8}));
    Frames(4);
    EXPECT_TRUE(hits.empty() && misses.empty());
}

} // namespace
