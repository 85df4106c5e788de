// Per-device play state: when the interstitial cool-down last restarted (a 64-bit game-clock
// stamp), the last level started and how many level starts since the last win.
#pragma once
#include <cstdint>
#include <string>

#include "framework/core/Singleton.h"

class LocalData : public Singleton<LocalData> {
public:
    int64_t last_play_interstitial_time = 0;
    std::string last_play_level_name = "no_start";
    int current_level_play_count = 0;

    // Start-up: a rewarded advertisement restarts the cool-down from then on.
    void InitData();
    void OnRadsADRewarded();
    // Stores the name and one more start, flushed at once.
    void StartLevel(const std::string& levelName);
    void UpdateInterstitialTime(int64_t stamp);
    // Stored, not flushed: the win that calls it flushes right after.
    void ResetCurrentLevelPlayCount();

private:
    friend class Singleton<LocalData>;
    LocalData() = default;
};
