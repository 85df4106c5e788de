// What the executable adds to the engine to run as its own test harness: it opens the drawing device
// (window or headless), hooks input and rendering into the loop, plays --script, and saves
// --screenshot after the last frame. It does not build any scene; the app does.
#pragma once
#include "engine/core/LaunchOptions.h"

namespace engine {

class Harness {
public:
    // After Engine::Init. False (errors logged) when the device cannot open or the script is bad.
    static bool Start(const LaunchOptions& options);
    // After the loop, before Engine::Shutdown: saves the screenshot and reports script failures.
    // Returns a non-zero exit code when something failed (the screenshot, a target, an action that
    // never ran), else 0.
    static int Finish();
};

} // namespace engine
