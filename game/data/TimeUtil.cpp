/*
 * Supplies the game clock and splits second counts into clock parts and labels. Time comes from
 * the installed provider or else the system clock, and the debug offset is added last.
 */
#include "game/data/TimeUtil.h"

#include <cstdio>
#include <ctime>

namespace {
// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
std::function<int64_t()>& Provider() {
    static std::function<int64_t()> p;
    return p;
}
} // namespace

// East of UTC is positive: a zone at UTC+8 gives 28800. Daylight saving in force at that moment is
// included, and a failed conversion counts as 0.
int64_t TimeUtil::LocalUtcOffsetSeconds(DateTime at) {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

const TimeUtil::DateTime TimeUtil::START_TIME =
    TimeUtil::UTC_START_TIME +
    std::chrono::seconds(TimeUtil::LocalUtcOffsetSeconds(TimeUtil::UTC_START_TIME));

void TimeUtil::SetNowProvider(std::function<int64_t()> provider) {
    Provider() = std::move(provider);
}

int64_t TimeUtil::UtcNowSeconds() {
    if (Provider()) return Provider()();
    return GetFixTimeStamp(std::chrono::system_clock::now());
}

int64_t TimeUtil::GetCurrentTimeStamp() {
    return UtcNowSeconds() + CHEAT_TIME_OFFSET;
}

// The cast truncates toward zero, dropping the fraction: 1.9 seconds after the epoch gives 1.
int64_t TimeUtil::GetFixTimeStamp(DateTime t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

TimeUtil::DateTime TimeUtil::ConvertUTCTimeSpanToDateTime(int64_t seconds) {
    return UTC_START_TIME + std::chrono::seconds(seconds);
}

// Hours are not wrapped into days: 90061 gives 25, 1 and 1.
void TimeUtil::ParseTime(int64_t seconds, int& hour, int& minute, int& second) {
    hour = static_cast<int>(seconds / HOUR_TO_SECOND);
    minute = static_cast<int>((seconds % HOUR_TO_SECOND) / MIN_TO_SECOND);
    second = static_cast<int>(seconds % MIN_TO_SECOND);
}

void TimeUtil::ParseTime(int64_t seconds, int& minute, int& second) {
    minute = static_cast<int>(seconds / MIN_TO_SECOND);
    second = static_cast<int>(seconds % MIN_TO_SECOND);
}

namespace {
// "{0:D2}": at least two digits, the sign before them.
std::string D2(int64_t v) {
    char buf[32];
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%02lld", static_cast<long long>(-v));
    else
        std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}
} // namespace

// Minutes run past 59, so 3725 gives "62:05", where the hour form gives "01:02:05".
std::string TimeUtil::GetTimeLabel_MinSec(int64_t seconds) {
    return D2(seconds / MIN_TO_SECOND) + ":" + D2(seconds % MIN_TO_SECOND);
}

std::string TimeUtil::GetTimeLabel_HourMinSec(int64_t seconds) {
    int h, m, s;
    ParseTime(seconds, h, m, s);
    return D2(h) + ":" + D2(m) + ":" + D2(s);
}
