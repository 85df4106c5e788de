// Where raw input comes from: the platform (SDL events) or a script. Each frame the input system asks
// every source for the events that happened since the last frame and turns them into touches, mouse
// and key state. A source only reports; it keeps no per-frame state of its own for the game to read.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        TouchDown, // a finger (fingerId) touched at position
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove, // the mouse pointer moved to position
        MouseDown, // button pressed at position
        MouseUp,
        Wheel,   // scroll by delta (notches; y > 0 away from the user)
        KeyDown, // key
        KeyUp,
        Text, // typed text (UTF-8)
        Quit, // the player closed the app
    };
    Kind kind = Kind::MouseMove;
    int fingerId = 0;
    int button = 0;
    Vec2 position; // screen pixels, origin bottom-left
    Vec2 delta;
    KeyCode key = KeyCode::None;
    std::string text;
    bool modifier = false; // Ctrl was held (a mouse drag with it pinches)
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events since the last call, oldest first.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

} // namespace engine
