// The device screen as the game sees it: size in pixels, the safe area (outside notches and system
// bars) and dots per inch. Headless runs answer from the settings so a test can simulate any phone:
// "window.width"/"window.height", "safeArea" and "screen.dpi". It does not open or resize anything.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    // The drawing device's screen once it is open, else the configured size (1080x1920 by default).
    static int width();
    static int height();
    // Pixels, origin bottom-left. Setting "safeArea": [x, y, width, height] (bottom-left origin) or
    // {"top": px, "bottom": px, "left": px, "right": px} insets; clipped to the screen. Default: all of it.
    static Rect safeArea();
    // Setting "screen.dpi" when given; in a window the display's, in screen pixels; headless 0 (unknown).
    static float dpi();

    // Kept for the game's "keep the screen awake" call; a desktop never dims for us.
    static constexpr int NeverSleep = -1;
    static int sleepTimeout;
};

} // namespace engine
