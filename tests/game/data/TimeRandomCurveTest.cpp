/*
 * Checks the helpers for game time, time labels, random picks and curve points. They work on
 * process-wide state (the time provider, the cheat offset, the TZ variable and the random seed),
 * so tests that change it put it back before they end. Curve results are compared at the end
 * points and at middle samples that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <string>

#include "engine/core/Debug.h"
#include "game/data/CurveUtil.h"
#include "game/data/RandomUtil.h"
#include "game/data/TimeUtil.h"

namespace {
// The provider and the offset are static, so they are undone here, even after a failed assertion.
// A null provider brings back the system clock.
struct ClockFixture : ::testing::Test {
    void TearDown() override {
        TimeUtil::SetNowProvider(nullptr);
        TimeUtil::CHEAT_TIME_OFFSET = 0;
    }
};
} // namespace

TEST_F(ClockFixture, GameClockIsUnixSecondsPlusOffsetAndPast2038) {
    const int64_t midnight = 19723LL * 86400; // 2024-01-01 00:00 UTC
    TimeUtil::SetNowProvider([=] { return midnight; });
    EXPECT_EQ(TimeUtil::GetCurrentTimeStamp(), midnight);
    TimeUtil::CHEAT_TIME_OFFSET = 86400;
    EXPECT_EQ(TimeUtil::GetCurrentTimeStamp(), midnight + 86400);

    // 2040-01-01: would wrap negative in 32 bits.
    const int64_t after2038 = 2208988800LL;
    TimeUtil::CHEAT_TIME_OFFSET = 0;
    TimeUtil::SetNowProvider([=] { return after2038; });
    EXPECT_EQ(TimeUtil::GetCurrentTimeStamp(), after2038);
    EXPECT_GT(TimeUtil::GetCurrentTimeStamp(), 0);
}

TEST_F(ClockFixture, SystemClockIsCurrentUnixTime) {
    int64_t now = TimeUtil::GetCurrentTimeStamp();
    EXPECT_GT(now, 1700000000LL);
    EXPECT_EQ(TimeUtil::GetFixTimeStamp(TimeUtil::ConvertUTCTimeSpanToDateTime(now)), now);
}

TEST(TimeUtil, ParseTimeAndLabels) {
    int h, m, s;
    TimeUtil::ParseTime(3725, h, m, s);
    EXPECT_EQ((std::array<int, 3>{h, m, s}), (std::array<int, 3>{1, 2, 5}));
    // Division truncates toward zero, so the parts of a negative time carry the sign themselves:
    // -100 is 0 hours, -1 minute and -40 seconds.
    TimeUtil::ParseTime(-100, h, m, s);
    EXPECT_EQ((std::array<int, 3>{h, m, s}), (std::array<int, 3>{0, -1, -40}));

    // The short label never carries minutes over into hours: 3725 seconds is 62:05 there and
    // 01:02:05 in the long one.
    struct Case {
        int64_t seconds;
        const char* minSec;
        const char* hourMinSec;
    } cases[] = {{5, "00:05", "00:00:05"},
                 {65, "01:05", "00:01:05"},
                 {3600, "60:00", "01:00:00"},
                 {3725, "62:05", "01:02:05"}};
    for (auto& c : cases) {
        EXPECT_EQ(TimeUtil::GetTimeLabel_MinSec(c.seconds), c.minSec);
        EXPECT_EQ(TimeUtil::GetTimeLabel_HourMinSec(c.seconds), c.hourMinSec);
    }
}

// POSIX zone strings count westward, so their sign is the reverse of the offset: IST-5:30 lies
// east and gives 5.5 * 3600 = 19800, EST5 lies west and gives -18000.
TEST(TimeUtil, TheLocalEpochIsMovedByTheZonesOffset) {
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    std::string old = std::getenv("TZ") ? std::getenv("TZ") : "";
    bool had = std::getenv("TZ") != nullptr;
    struct Case {
        const char* tz;
        int64_t offset;
    } cases[] = {{"UTC0", 0}, {"IST-5:30", 19800}, {"EST5", -18000}};
    for (auto& c : cases) {
        setenv("TZ", c.tz, 1);
        // The C library takes over a changed TZ only when told to.
        tzset();
        EXPECT_EQ(TimeUtil::LocalUtcOffsetSeconds(TimeUtil::UTC_START_TIME), c.offset) << c.tz;
    }
    // The original zone has to be back before the last check, since START_TIME was computed in it.
    // An unset variable is removed again, not left empty.
    had ? setenv("TZ", old.c_str(), 1) : unsetenv("TZ");
    tzset();
    // Taken once at start-up, in the zone the process started in.
    EXPECT_EQ(TimeUtil::START_TIME - TimeUtil::UTC_START_TIME,
              std::chrono::seconds(TimeUtil::LocalUtcOffsetSeconds(TimeUtil::UTC_START_TIME)));
}

TEST(RandomUtil, SeededPicksRepeat) {
    auto draw = [] {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i)
            out.push_back(RandomUtil::Next(0, 1000));
        return out;
    };
    RandomUtil::SetSeed(42);
    auto a = draw();
    RandomUtil::SetSeed(42);
    EXPECT_EQ(draw(), a);
    for (int v : a)
        EXPECT_TRUE(v >= 0 && v < 1000);
    RandomUtil::Reset();
}

// An empty list gives index -1, a default value or an empty result, and each of the four calls
// logs once. Asking for 0 elements of a filled list is no error and logs nothing.
TEST(RandomUtil, ListPicks) {
    RandomUtil::SetSeed(7);
    engine::LogCapture log;
    std::vector<int> empty;
    EXPECT_EQ(RandomUtil::ListRandomIndex(empty), -1);
    EXPECT_EQ(RandomUtil::ListRandomOne(empty), 0);
    EXPECT_EQ(RandomUtil::ListRandomRemoveOne(empty), 0);
    EXPECT_TRUE(RandomUtil::ListRandomRemove(empty, 2).empty());
    EXPECT_EQ(log.Count("list is null or empty"), 4);

    log.Clear();
    std::vector<int> list{1, 2, 3, 4, 5};
    EXPECT_TRUE(RandomUtil::ListRandomRemove(list, 0).empty());
    EXPECT_EQ(log.Count("list is null or empty"), 0);
    EXPECT_EQ(list.size(), 5u);

    auto taken = RandomUtil::ListRandomRemove(list, 5);
    EXPECT_TRUE(list.empty());
    // The picks come in random order; sorted, they show that every element was taken exactly once.
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4, 5}));

    std::vector<int> two{8, 9};
    int one = RandomUtil::ListRandomRemoveOne(two);
    EXPECT_EQ(two.size(), 1u);
    EXPECT_NE(two[0], one);
    RandomUtil::Reset();
}

TEST(CurveUtil, FlyPathBothWays) {
    using engine::Vec3;
    // The middle sample fits a quadratic curve bent toward the corner (4,0): x = 0.5 * 4 + 0.25 *
    // 4 = 3 and y = 0.25 * 2 = 0.5. With the flag set the corner is (0,2), which gives 1 and 1.5.
    auto p = CurveUtil::GetFlyPath(Vec3(0, 0, 0), Vec3(4, 2, 0), false, 3);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(p[1].x, 3);
    EXPECT_FLOAT_EQ(p[1].y, 0.5f);
    EXPECT_EQ(p[2], Vec3(4, 2, 0));
    auto f = CurveUtil::GetFlyPath(Vec3(0, 0, 0), Vec3(4, 2, 0), true, 3);
    EXPECT_FLOAT_EQ(f[1].x, 1);
    EXPECT_FLOAT_EQ(f[1].y, 1.5f);
}

TEST(CurveUtil, BezierEndpointsAndBuffer) {
    using engine::Vec3;
    std::vector<Vec3> cubic{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 1}};
    auto pts = CurveUtil::GetBezierPoints(cubic, 5);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts.front(), cubic.front());
    EXPECT_EQ(pts.back(), cubic.back());
    EXPECT_FLOAT_EQ(pts[2].x, 2.0f); // symmetric controls: the middle sample sits at x = 2

    // The buffer is larger than the four samples: they fill the first slots, the rest keep their
    // old contents, and the result has the buffer's size, not the sample count.
    std::vector<Vec3> buffer(6, Vec3(9, 9, 9));
    auto filled = CurveUtil::GetBezierPoints(cubic, 4, &buffer);
    EXPECT_EQ(filled.size(), 6u);
    EXPECT_EQ(buffer[3], cubic.back());
    EXPECT_EQ(buffer[5], Vec3(9, 9, 9));

    // The random part may bend the path, but the first and last points must still be exact.
    RandomUtil::SetSeed(3);
    auto r = CurveUtil::GetBezierPointsRandom(Vec3(0, 0, 0), Vec3(10, 4, 0), 0, 10);
    EXPECT_EQ(r.size(), 10u);
    EXPECT_EQ(r.front(), Vec3(0, 0, 0));
    EXPECT_EQ(r.back(), Vec3(10, 4, 0));
    RandomUtil::Reset();
}
