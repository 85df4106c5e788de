/*
 * Checks which analytics calls reach the log and in what wording, and that an exception reported
 * before crash reporting is ready waits in a queue until InitCrashlytics empties it. Each test
 * opens its own LogCapture before it acts and reads the result from there. The state behind
 * FirebaseUtil is static, so the fixture resets it on both sides of a test.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "game/services/FirebaseUtil.h"
#include "game/services/GameAnalytics.h"

namespace {
struct AnalyticsTest : ::testing::Test {
    void SetUp() override { FirebaseUtil::ResetForTests(); }
    void TearDown() override { FirebaseUtil::ResetForTests(); }
};
} // namespace

TEST_F(AnalyticsTest, CurrencyEventsDroppedForCheatsAndUnnamedCurrencies) {
    engine::LogCapture log;
    // Three reasons for a drop: the category "cheat", an empty currency name, and an empty item
    // category.
    GameAnalytics::EarnVirtualCurrency("coin", "cheat", "1", 5, 105);
    GameAnalytics::EarnVirtualCurrency("", "main_hint", "1", 5, 105);
    GameAnalytics::SpendVirtualCurrency("hint", "", "1", 1, 0);
    EXPECT_EQ(log.Count("virtual_currency"), 0);
    GameAnalytics::SpendVirtualCurrency("hint", "main_hint", "3", 1, 0);
    EXPECT_TRUE(log.Contains(
        R"([Olvo] LogEvent: spend_virtual_currency {"balance":0,"item_category":"main_hint","level_name":"3","value":1,"virtual_currency_name":"hint"})"));
}

TEST_F(AnalyticsTest, UserPropertiesAlsoBecomeCrashKeys) {
    engine::LogCapture log;
    GameAnalytics::SetUserProperty("coin", "120");
    EXPECT_TRUE(log.Contains("[GA] --- SetUserProperty -> propertyName:coin, propertyValue:120"));
    EXPECT_TRUE(log.Contains("CrashSetCustomKeys: coin=120"));
}

TEST_F(AnalyticsTest, ExceptionsWaitUntilTheCrashReporterIsReady) {
    engine::LogCapture log;
    FirebaseUtil::LogException(std::string("boom"), "while loading");
    EXPECT_EQ(FirebaseUtil::PendingExceptions().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom")) << "written to the log at once";
    EXPECT_FALSE(log.Contains("CrashLogException: boom")) << "the crash report waits for the reporter";
    // No service start runs here, so the flag is raised by hand before the reporter is set up.
    FirebaseUtil::HasInitializedFirebase = true;
    FirebaseUtil::InitCrashlytics();
    EXPECT_TRUE(FirebaseUtil::PendingExceptions().empty());
    EXPECT_LT(log.IndexOf("while loading"), log.IndexOf("CrashLogException: boom"));
}
