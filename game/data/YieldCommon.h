// The shared waits of the game's step-wise routines, as spans for engine::Delay
// (co_await engine::Delay(YieldCommon::wait0_5S)): the first-level tutorial waits on the half second.
#pragma once

class YieldCommon {
public:
    static constexpr double wait0_5S = 0.5;
    static constexpr double wait1S = 1.0;
    static constexpr double wait2S = 2.0;
    static constexpr double wait3S = 3.0;
    static constexpr double wait5S = 5.0;
};
