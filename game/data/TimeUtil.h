// The game clock and time helpers. The clock is whole UTC seconds since 1970-01-01 plus a debug
// offset, always 64-bit: stored stamps outlive 2038. It is not a frame timer (that is engine::Time),
// and the daily chest's calendar day comes from the local clock (MainDailyChestData), not from here.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class TimeUtil {
public:
    using DateTime = std::chrono::system_clock::time_point;

    static constexpr int MIN_TO_SECOND = 60;
    static constexpr int HOUR_TO_MIN = 60;
    static constexpr int HOUR_TO_SECOND = 3600;
    static constexpr int DAY_TO_SECOND = 86400;
    static constexpr int TICK_TO_SECOND = 10000000;
    static constexpr int64_t STAMP_1970_1_1 = 62135596800LL;
    static inline const DateTime UTC_START_TIME{};
    // 1970-01-01 00:00 as the device's clock showed it, in its time zone at start-up: the epoch moved
    // by that zone's offset from UTC on that day.
    static const DateTime START_TIME;
    // The offset from UTC, in seconds, of the local time zone at a moment.
    static int64_t LocalUtcOffsetSeconds(DateTime at);
    // Seconds added to the game clock and the chest day; only the debug panel sets it.
    static inline int64_t CHEAT_TIME_OFFSET = 0;

    static int64_t GetCurrentTimeStamp();
    // That moment in Unix seconds, without the debug offset.
    static int64_t GetFixTimeStamp(DateTime t);
    static DateTime ConvertUTCTimeSpanToDateTime(int64_t seconds);

    // Truncating division: a negative count gives negative parts.
    static void ParseTime(int64_t seconds, int& hour, int& minute, int& second);
    static void ParseTime(int64_t seconds, int& minute, int& second);
    static std::string GetTimeLabel_MinSec(int64_t seconds);
    static std::string GetTimeLabel_HourMinSec(int64_t seconds);

    // Unix seconds source before the debug offset; empty restores the system clock. For tests and
    // the headless harness, which pin the date.
    static void SetNowProvider(std::function<int64_t()> provider);
    static int64_t UtcNowSeconds();
};
