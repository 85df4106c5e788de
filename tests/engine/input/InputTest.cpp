/*
 * Checks how raw input events turn into the touches, mouse buttons, axes and keys that game code
 * reads from the static Input class. Events arrive in two ways: a scripted source holds them by
 * frame number and the engine feeds them in as it runs, while a system in the Update phase samples
 * the result; or a test calls Input::Process directly, each call standing for one frame and an
 * empty list for a frame without events. Input, the engine and the settings are global, so the
 * fixture resets them after each test. A last test, outside the fixture, reads the screen's size,
 * safe area and dpi.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Graphics.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        Engine::Instance().Init({});
        Input::EnsureInstalled();
        script = std::make_shared<ScriptedInputSource>();
        // The fixture keeps its own pointer to the source, so a test can still queue events after
        // it has been registered.
        Input::AddSource(script);
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Input::Reset();
        AppConfig::Clear();
    }
    std::shared_ptr<ScriptedInputSource> script;
};

// Builds an event with just the common fields; wheel delta, key and modifier keep their defaults
// until a test sets them. The position can be left out for events such as a wheel turn or a key.
InputEvent Ev(InputEvent::Kind k, Vec2 pos = {}, int finger = 0) {
    InputEvent e;
    e.kind = k;
    e.position = pos;
    e.fingerId = finger;
    return e;
}

} // namespace

TEST_F(InputTest, ScriptedTapBeginsOnItsFrameAndEndsOnTheNext) {
    script->Tap(2, {100, 200});
    std::vector<std::vector<Touch>> frames;
    std::vector<std::pair<bool, bool>> mouse;
    // Samples once per frame, so an index into either list is the frame's number, counted from 0.
    Engine::Instance().AddSystem(FramePhase::Update, [&] {
        frames.push_back(Input::touches());
        mouse.emplace_back(Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    });
    Engine::Instance().Run(5);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_TRUE(frames[0].empty());
    EXPECT_TRUE(frames[1].empty());
    // Asserts the size, because the lines below index into the list and must not run if it is
    // empty.
    ASSERT_EQ(frames[2].size(), 1u);
    EXPECT_EQ(frames[2][0].phase, TouchPhase::Began);
    EXPECT_EQ(frames[2][0].position, (Vec2{100, 200}));
    EXPECT_EQ(frames[2][0].fingerId, 0);
    ASSERT_EQ(frames[3].size(), 1u);
    EXPECT_EQ(frames[3][0].phase, TouchPhase::Ended);
    EXPECT_EQ(frames[3][0].deltaPosition, (Vec2{0, 0}));
    EXPECT_TRUE(frames[4].empty());
    // A touch drives the mouse state as a phone does.
    EXPECT_EQ(mouse[2], std::make_pair(true, false));
    EXPECT_EQ(mouse[3], std::make_pair(false, true));
    // The mouse position stays where the touch was, even after the finger has gone.
    EXPECT_EQ(Input::mousePosition(), (Vec3{100, 200, 0}));
}

TEST_F(InputTest, DragMovesWithDeltasThenEndsWhereItArrived) {
    // Three moves from (0, 0) to (30, 60) give (10, 20) each. With the press on frame 0 and the
    // lift after the last move, the drag fills frames 0 to 4.
    script->Drag(0, {0, 0}, {30, 60}, 3);
    std::vector<Touch> seen;
    Engine::Instance().AddSystem(FramePhase::Update, [&] {
        // A failed assert leaves only the lambda, not the test; the frame is then missing from the
        // list, and the size check after the run reports it.
        ASSERT_EQ(Input::touchCount(), 1);
        seen.push_back(Input::GetTouch(0));
    });
    Engine::Instance().Run(5);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(seen[i].phase, TouchPhase::Moved) << i;
        EXPECT_EQ(seen[i].deltaPosition, (Vec2{10, 20})) << i;
    }
    EXPECT_EQ(seen[4].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[4].position, (Vec2{30, 60}));
    // The raw position stays at the point where the finger went down, while position follows the
    // drag.
    EXPECT_EQ(seen[4].rawPosition, (Vec2{0, 0}));
}

TEST_F(InputTest, DownAndUpInOneFrameStillShowBothPhases) {
    // Both events arrive in one frame, but a touch shows one phase per frame. This frame reads
    // Began, the release is held back so the next reads Ended, and the touch is gone in the third.
    Input::Process({Ev(InputEvent::Kind::TouchDown, {5, 5}, 3), Ev(InputEvent::Kind::TouchUp, {5, 5}, 3)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::Process({});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::Process({});
    EXPECT_EQ(Input::touchCount(), 0);
    // A still finger reads Stationary; a second finger keeps the first at index 0.
    Input::Process({Ev(InputEvent::Kind::TouchDown, {1, 1}, 1)});
    // Finger 1 has no event in this frame, which is what makes it Stationary rather than Began or
    // Moved.
    Input::Process({Ev(InputEvent::Kind::TouchDown, {9, 9}, 2)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    LogCapture log;
    // An index past the end returns a touch with finger 0 and logs an error instead of failing.
    // The capture is created first so that it sees the message.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "index 5 out of range"));
}

TEST_F(InputTest, ScriptedPinchSpreadsTwoFingers) {
    // Doubling the spread in two steps takes the fingers from 200 apart to 300 and then 400; the
    // fourth frame is the lift.
    script->Pinch(0, {500, 500}, 2.f, 2);
    std::vector<float> distances;
    std::vector<float> before;
    Engine::Instance().AddSystem(FramePhase::Update, [&] {
        ASSERT_EQ(Input::touchCount(), 2);
        Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        distances.push_back(Vec2::Distance(a.position, b.position));
        // Position minus delta is where a finger was one frame earlier, so this is the previous
        // distance worked out from the current touches alone, as a pinch handler would do it.
        before.push_back(Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition));
    });
    Engine::Instance().Run(4);
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_FLOAT_EQ(distances[0], 200);
    EXPECT_FLOAT_EQ(distances[1], 300);
    EXPECT_FLOAT_EQ(before[1], 200);
    EXPECT_FLOAT_EQ(distances[2], 400);
    EXPECT_FLOAT_EQ(distances[3], 400); // lifted where they stopped
}

TEST_F(InputTest, WheelMakesATwoFingerPinchAroundTheMouse) {
    InputEvent move = Ev(InputEvent::Kind::MouseMove, {300, 400});
    InputEvent wheel = Ev(InputEvent::Kind::Wheel);
    wheel.delta = {0, 2};
    // The move comes ahead of the wheel in the list, so the mouse is already at (300, 400) when
    // the pinch is placed around it.
    Input::Process({move, wheel});
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 2}));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Vec2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position),
                    Input::WheelPinchStart);
    EXPECT_EQ((Input::GetTouch(0).position + Input::GetTouch(1).position) / 2, (Vec2{300, 400}));

    // The pinch plays out over frames without further events: it begins, moves once by the full
    // amount, ends, and is gone in the fourth frame.
    Input::Process({});
    ASSERT_EQ(Input::touchCount(), 2);
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    EXPECT_EQ(a.phase, TouchPhase::Moved);
    float now = Vec2::Distance(a.position, b.position);
    float then = Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    EXPECT_FLOAT_EQ(now - then, 2 * Input::WheelPinchPerNotch); // wheel away from the user zooms in
    // The wheel's own value lasts only for the frame in which it turned, while the pinch made from
    // it goes on.
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0}));

    Input::Process({});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::Process({});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseIsOneFingerAndCtrlDragPinches) {
    InputEvent down = Ev(InputEvent::Kind::MouseDown, {10, 10});
    Input::Process({down});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MouseFingerId);
    Input::Process({Ev(InputEvent::Kind::MouseMove, {20, 10})});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, 0}));
    Input::Process({Ev(InputEvent::Kind::MouseUp, {20, 10})});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Lets the ended finger disappear, so that the pinch below starts with no touches.
    Input::Process({});

    // With the modifier held, the press point becomes the centre of a pinch. The second finger
    // mirrors the mouse across it: the mouse at 130 is 30 to the right of 100, so the other finger
    // is at 70.
    down.modifier = true;
    down.position = {100, 100};
    Input::Process({down});
    ASSERT_EQ(Input::touchCount(), 2);
    Input::Process({Ev(InputEvent::Kind::MouseMove, {130, 100})});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{130, 100}));
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{70, 100}));
}

TEST_F(InputTest, AxesByNameFollowTheMouseWheelAndHeldArrows) {
    auto key = [](InputEvent::Kind k, KeyCode code) {
        InputEvent e = Ev(k);
        e.key = code;
        return e;
    };
    // Gives the mouse a known position, so that the next frame's movement is exactly (30, -20).
    Input::Process({Ev(InputEvent::Kind::MouseMove, {100, 100})});
    InputEvent wheel = Ev(InputEvent::Kind::Wheel);
    wheel.delta = {0, -3};
    Input::Process({Ev(InputEvent::Kind::MouseMove, {130, 80}), wheel,
                    key(InputEvent::Kind::KeyDown, KeyCode::RightArrow),
                    key(InputEvent::Kind::KeyDown, KeyCode::DownArrow)});
    struct Case {
        const char* axis;
        float value;
    };
    // Mouse and wheel values are scaled by a tenth: 30 gives 3, -20 gives -2 and a wheel delta of
    // -3 gives -0.3. Arrow keys give a full 1 or -1.
    for (const Case& c : {Case{"Mouse X", 3.f}, Case{"Mouse Y", -2.f}, Case{"Mouse ScrollWheel", -0.3f},
                          Case{"Horizontal", 1.f}, Case{"Vertical", -1.f}, Case{"Jump", 0.f}})
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.value) << c.axis;
    // Held keys keep their axis on the frames after the press; opposite keys cancel out.
    Input::Process({key(InputEvent::Kind::KeyDown, KeyCode::LeftArrow)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f) << "the mouse did not move this frame";
    Input::Process({key(InputEvent::Kind::KeyUp, KeyCode::RightArrow),
                    key(InputEvent::Kind::KeyUp, KeyCode::DownArrow)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
    // The press falls on frame 1 and the release on frame 2, so the key reads as held for frame 1
    // only.
    script->Key(1, KeyCode::Escape);
    std::vector<std::tuple<bool, bool, bool>> seen;
    Engine::Instance().AddSystem(FramePhase::Update, [&] {
        seen.emplace_back(Input::GetKeyDown(KeyCode::Escape), Input::GetKey(KeyCode::Escape),
                          Input::GetKeyUp(KeyCode::Escape));
    });
    Engine::Instance().Run(3);
    EXPECT_EQ(seen[0], std::make_tuple(false, false, false));
    EXPECT_EQ(seen[1], std::make_tuple(true, true, false));
    EXPECT_EQ(seen[2], std::make_tuple(false, false, true));
}

TEST_F(InputTest, QuitEventRequestsQuit) {
    InputEvent q;
    q.kind = InputEvent::Kind::Quit;
    script->Add(0, q);
    // The frame's return value tells the caller whether to go on, so a quit event polled in this
    // frame already turns it false.
    EXPECT_FALSE(Engine::Instance().RunFrame());
    EXPECT_TRUE(Engine::Instance().QuitRequested());
}

// Has no fixture, so it clears the settings itself at the start and the end. Each step builds on
// the settings made before it.
TEST(ScreenTest, SizeSafeAreaAndDpiFollowTheSettings) {
    AppConfig::Clear();
    AppConfig::Set("window", {{"width", 1080}, {"height", 2340}});
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2340);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2340}));
    AppConfig::Set("safeArea", {{"top", 132}, {"bottom", 48}});
    // The insets are measured from a lower-left origin: the bottom inset of 48 becomes y, and the
    // height loses both, 2340 - 132 - 48 = 2160.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 48, 1080, 2340 - 180}));
    AppConfig::Set("safeArea", {0, 0, 5000, 5000}); // clipped to the screen
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2340}));
    // Zero stands for an unknown dpi, as none has been set yet.
    EXPECT_EQ(Screen::dpi(), 0.f);
    AppConfig::Set("screen", {{"dpi", 401}});
    EXPECT_EQ(Screen::dpi(), 401.f);
    Graphics::Options o;
    o.width = 300;
    o.height = 500;
    ASSERT_TRUE(Graphics::Init(o));
    // Once graphics is running, its size takes precedence over the window setting, which still
    // says 1080 by 2340.
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 500);
    Graphics::Shutdown();
    AppConfig::Clear();
}
