/*
 * Gives the shared time values their start state: zero clocks and frame count, and a time scale of
 * 1.
 */
#include "engine/core/Time.h"

namespace engine {
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::realtimeSinceStartup = 0;
int64_t Time::frameCount = 0;
float Time::maximumDeltaTime = 1.f / 3.f;
} // namespace engine
