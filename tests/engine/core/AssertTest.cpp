/*
 * Checks that a failed VT_ASSERT ends the process and prints its condition, message and place, and
 * that one which holds evaluates its condition once.
 */
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Debug.h"

#if !defined(VT_NO_ASSERTS)
TEST(AssertDeathTest, ABrokenInvariantStopsWithItsConditionMessageAndPlace) {
    // This style runs the test program afresh for the dying child instead of continuing from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::Debug::SetConsoleEnabled(true);
            VT_ASSERT(1 + 1 == 3, "arithmetic broke");
        },
        "Assertion failed: 1 \\+ 1 == 3: arithmetic broke \\(.*AssertTest\\.cpp:[0-9]+\\)");
}
#endif

TEST(AssertTest, AHeldInvariantEvaluatesItsConditionOnceAndGoesOn) {
    int evaluated = 0;
    VT_ASSERT(++evaluated > 0, "counted");
#if defined(VT_NO_ASSERTS)
    EXPECT_EQ(evaluated, 0) << "release builds compile the check out";
#else
    EXPECT_EQ(evaluated, 1);
#endif
}
