// Per-frame input in the well-known shape: touches (count, phase, position, delta, finger id), the
// mouse (buttons, position, scroll), keys and typed text. Built once per frame in the PollEvents phase
// from every InputSource (SDL events, scripts). On a desktop the mouse also makes touches: the left
// button is one finger, the wheel or a Ctrl+drag is a two-finger pinch; real touches drive the mouse
// state the way a phone does. It does not decide what a gesture means (the level camera and UI do).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    static int touchCount();
    // The touch at `index` (0 = the oldest); a default touch with a logged error when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled() { return true; }

    // Screen pixels, origin bottom-left, z 0.
    static Vec3 mousePosition();
    static bool mousePresent();
    static Vec2 mouseScrollDelta();
    // The axes by their well-known names: "Mouse X" and "Mouse Y" are this frame's pointer movement
    // and "Mouse ScrollWheel" the wheel's vertical notches, each times 0.1; "Horizontal" and
    // "Vertical" are the held arrow keys, -1, 0 or 1 (right and up positive, both held cancel out,
    // no smoothing); 0 for any other name.
    static float GetAxis(const std::string& axisName);
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    // Sources are polled in the order they were added. Adding one hooks input into the engine loop.
    static void AddSource(std::shared_ptr<InputSource> source);
    static void RemoveSource(const std::shared_ptr<InputSource>& source);
    // Hooks the per-frame update into the PollEvents phase (again after an engine reset, which also
    // forgets every source and all state).
    static void EnsureInstalled();
    // One frame's update from these events (the loop calls it with what the sources reported).
    static void Process(const std::vector<InputEvent>& events);
    static void Reset();
    // A layer drawn over the game (the debug console) takes the events it wants before the game's
    // state is built from them: the filter sees every event of the frame in order, and one it returns
    // true for is not seen by the game. The end of a touch, mouse press or key the game already holds
    // still reaches the game, so nothing stays pressed. A null filter removes it; Reset keeps it.
    using EventFilter = std::function<bool(const InputEvent&)>;
    static void SetEventFilter(EventFilter filter);

    // The two-finger pinch a desktop makes from the wheel: fingers this far apart, moved this much
    // apart per wheel notch (the level camera zooms 0.01 per pixel, so a notch is 0.25 of its size).
    static constexpr float WheelPinchStart = 200.f;
    static constexpr float WheelPinchPerNotch = 25.f;
    // Finger ids: the mouse's finger, and the two fingers of a desktop pinch.
    static constexpr int MouseFingerId = 0;
    static constexpr int PinchFingerA = 1000;
    static constexpr int PinchFingerB = 1001;
};

} // namespace engine
