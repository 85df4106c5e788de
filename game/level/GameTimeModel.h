// Seconds left of a timed level. The level countdown lowers it directly; MinusTime exists for callers
// that want the floored subtraction.
#pragma once
#include <algorithm>

class GameTimeModel {
public:
    explicit GameTimeModel(float time) : remain_time(time) {}
    float remain_time = 0;
    float MinusTime(float deltaTime) {
        remain_time = std::max(0.f, remain_time - deltaTime);
        return remain_time;
    }
};
