// One finger on the screen in the well-known shape: id, phase, position and the movement since the
// last frame. Positions are screen pixels with the origin at the bottom-left corner.
#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class TouchType { Direct, Indirect, Stylus };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 rawPosition;   // where the touch began
    Vec2 deltaPosition; // moved since the last frame
    float deltaTime = 0.f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
};

const char* TouchPhaseName(TouchPhase p);

} // namespace engine
