// The rate prompt's answer: whether the player gave five stars (then it never shows again) and the
// 64-bit game-clock stamp of the last answer.
#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

class RateData : public Singleton<RateData> {
public:
    bool is_finish_rate = false;
    int64_t rate_timestamp = 0;

    void InitData();
    // Five stars set the flag for good; any answer moves the stamp to now. Flushed at once.
    void FinishRate(bool fiveStars);

private:
    friend class Singleton<RateData>;
    RateData() = default;
};
