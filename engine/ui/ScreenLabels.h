// Immediate-mode screen labels for debug and frame-rate overlays: a handler registered for an owner
// runs once a frame in the interface pass (after every camera and overlay canvas, before the frame is
// shown) and calls Label with a rectangle in screen pixels (origin top-left, y down), a text and a
// style (colour, font size, alignment); nothing else is kept between frames and no background is
// drawn. Handlers whose owner is gone, inactive or disabled are skipped (and dropped when gone).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct LabelStyle {
    Color textColor = Color::White();
    int fontSize = 14; // screen pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool bold = false;
};

class ScreenLabels {
public:
    // Runs `onGui` every interface pass while `owner` is active and enabled. Returns a token.
    static int AddHandler(Behaviour* owner, std::function<void()> onGui);
    static void RemoveHandler(int token);
    // Draws a label now; only valid inside a handler (elsewhere it is ignored).
    static void Label(const Rect& rect, const std::string& text, const LabelStyle& style = {});
    // Runs the handlers (the render loop calls it; tests may too). Draws only when the device is open.
    static void RunInterfacePass();
    // The labels of the last pass, for tests and the harness dump.
    struct Drawn {
        Rect rect;
        std::string text;
        LabelStyle style;
    };
    static const std::vector<Drawn>& LastPass();
    static constexpr int RenderOrder = 900; // between the frame's drawing and its presentation
};

} // namespace engine
