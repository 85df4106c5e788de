// Waits on what runs outside the frame loop: a loopback server, a worker thread writing to disk.
// A loaded machine slows those while frames and polls stay cheap, so a count of frames or polls is
// no ceiling for them; this one is wall time. It does not pace frames for game time.
#pragma once
#include <chrono>
#include <unistd.h>

namespace vt_test {

// Long enough for a machine running builds and eight test processes at once.
constexpr double OutsideWaitSeconds = 60;

// Runs `step` (a frame, a poll) with a millisecond of real time after it until `done` holds or
// `seconds` of wall time pass; an idle machine leaves as soon as `done` holds.
template <class Step, class Done>
bool StepUntilInTime(Step step, Done done, double seconds = OutsideWaitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        step();
        usleep(1000);
    }
    return true;
}

} // namespace vt_test
