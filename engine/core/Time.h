// Frame time in the shape of the well-known model. Set by the Engine once per frame; headless runs
// use a fixed step and an injected clock, so every figure is reproducible.
#pragma once
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime;
    static float unscaledDeltaTime;
    static float timeScale;
    static double time;           // scaled seconds since start
    static double unscaledTime;   // unscaled seconds since start
    static double realtimeSinceStartup;
    static int64_t frameCount;
    static float maximumDeltaTime;
};

} // namespace engine
