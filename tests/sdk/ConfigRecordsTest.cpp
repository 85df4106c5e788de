/*
 * Checks how the SDK's configuration and player records take in incomplete, wrong or repeated
 * data. The services configuration is parsed from JSON text and its event and token lists are
 * merged into the settings, where empty input must not erase what is there. The player model saves
 * itself to PrefsStore as JSON on a change, and flushes are spaced by a clock the test replaces.
 */
#include "engine/platform/PrefsStore.h"
#include "sdk/OlvoSDK.h"
#include "sdk/OlvoSDKModel.h"
#include "sdk/OlvoServicesConfig.h"
#include "sdk/OlvoSettings.h"
#include "support/SdkFixture.h"

namespace {

using ConfigRecordsTest = vt_test::SdkFixture;

TEST_F(ConfigRecordsTest, ServicesConfigurationReadsWhatIsThereAndRefusesWrongTypes) {
    // Mixes an unknown member, missing members, a token list with one entry and event rows of two,
    // three and four parts. None of these may make the parse fail.
    auto full = Olvo::OlvoServicesConfig::Parse(R"({"version":3,"unknown":1,
        "app_settings":{"bundle_id":"b","support_email":"s@x.example"},
        "parameters":{"ads_compliance":true,"tch_020":0.02,"dma_map_rule":"eu"},
        "adjust_settings":{"app_token":["android"],"events":["a,1,2","short,1","x,y,z,extra"]}})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->version, 3);
    EXPECT_EQ(full->app_settings->bundle_id, "b");
    EXPECT_TRUE(full->IsAdsCompliance());
    EXPECT_EQ(full->DMAMapRule(), "eu");
    EXPECT_EQ(full->parameters->level_end_success_num, 50) << "a missing member keeps its default";
    EXPECT_EQ(full->adjust_settings->AndroidToken(), "android");
    // The token list is read by position, Android first and iOS second, so a list of one entry
    // leaves the iOS token empty.
    EXPECT_EQ(full->adjust_settings->iOSToken(), "");

    auto empty = Olvo::OlvoServicesConfig::Parse("{}");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->KeywordsEnabled());
    EXPECT_EQ(empty->CdnHost(), "") << "readers are safe without parameters";

    std::string error;
    // Text that is no JSON, a list at the top, a string where a boolean belongs, and empty text.
    // Unlike a missing member, a wrong type refuses the whole configuration.
    for (const char* bad : {"not json", "[1,2]", R"({"parameters":{"ads_compliance":"yes"}})", ""})
        EXPECT_FALSE(Olvo::OlvoServicesConfig::Parse(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());

    Olvo::OlvoSettings& settings = Olvo::OlvoSettings::Mutable();
    settings.UpdateAdjustEvents(full->adjust_settings->events);
    ASSERT_EQ(settings.AnalyticsSetting.adjustEventList.size(), 2u) << "two parts are skipped";
    // Index 1 is the third row, "x,y,z,extra", because "short,1" was skipped and left no gap.
    EXPECT_EQ(settings.AnalyticsSetting.adjustEventList[1].EventName, "x");
    EXPECT_EQ(settings.AnalyticsSetting.adjustEventList[1].IOSToken, "z") << "a fourth part is ignored";
    settings.UpdateAdjustEvents({});
    EXPECT_EQ(settings.AnalyticsSetting.adjustEventList.size(), 2u) << "an empty list changes nothing";
    settings.AdjustSetting.iOSAppToken = "ios-kept";
    // An empty token means no new value, so the iOS token set just before stays while the Android
    // one is replaced.
    settings.UpdateAdjustTokens("android", "");
    EXPECT_EQ(settings.AdjustSetting.androidAppToken, "android");
    EXPECT_EQ(settings.AdjustSetting.iOSAppToken, "ios-kept");
}

TEST_F(ConfigRecordsTest, ModelRefusesALowerBestLevelAndFlushesAtMostEveryThreeSeconds) {
    using Clock = Olvo::OlvoSDKModel::Clock;
    // Static, so that the lambda below can read it without a capture. The test moves time by
    // changing this variable.
    static Clock::time_point now = Clock::now();
    Olvo::OlvoSDKModel::Now = [] { return now; };
    auto& model = Olvo::OlvoSDKModel::Instance();
    model.SetBLevel(5);
    EXPECT_FALSE(engine::PrefsStore::HasUnsavedChanges()) << "the first save flushes";
    // Emptied so that the count below sees only the message of the refused call.
    log.clear();
    model.SetBLevel(3);
    EXPECT_EQ(model.BLevel(), 5);
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "[SDK] :: Set b_level [3] should not be less than original value [5]"),
              1);
    now += std::chrono::seconds(1);
    model.SetBPlay(2);
    EXPECT_TRUE(engine::PrefsStore::HasUnsavedChanges()) << "written but not flushed within 3 s";
    // The level is still 5 in the stored text, so the refused 3 did not reach the store either.
    EXPECT_EQ(engine::PrefsStore::GetString(Olvo::OlvoSDKModel::SaveKey, ""),
              R"({"uid":"","b_level":5,"b_play":2})");
    // Now four seconds after the last flush, past the three-second gap, so the next change flushes
    // again.
    now += std::chrono::seconds(3);
    model.SetUserId("u1");
    EXPECT_FALSE(engine::PrefsStore::HasUnsavedChanges());

    // Read back by the next run; unreadable text gives a fresh record.
    Olvo::OlvoSDKModel::ResetForTests();
    EXPECT_EQ(Olvo::OlvoSDKModel::Instance().UserId(), "u1");
    EXPECT_EQ(Olvo::OlvoSDK::UID(), "u1");
    engine::PrefsStore::SetString(Olvo::OlvoSDKModel::SaveKey, "{broken");
    Olvo::OlvoSDKModel::ResetForTests();
    EXPECT_EQ(Olvo::OlvoSDKModel::Instance().BLevel(), 0);
    // The clock hook is static and would outlast this test, so the real clock is put back.
    Olvo::OlvoSDKModel::Now = [] { return Clock::now(); };
}

TEST_F(ConfigRecordsTest, AResetModelIsNotWrittenBackUntilItChanges) {
    auto& model = Olvo::OlvoSDKModel::Instance();
    model.SetUserId("u1");
    model.SetBLevel(4);
    engine::PrefsStore::DeleteAll(); // the data reset
    // The store is emptied first and the record in memory after it. A forced save must then find
    // nothing changed, or it would bring the deleted key back.
    model.ResetRecord();
    EXPECT_EQ(model.UserId(), "");
    EXPECT_EQ(model.BLevel(), 0);
    model.Save(true); // the save on pause or quit
    EXPECT_FALSE(engine::PrefsStore::HasKey(Olvo::OlvoSDKModel::SaveKey))
        << "the deleted record stays deleted";
    model.SetBPlay(1);
    EXPECT_EQ(engine::PrefsStore::GetString(Olvo::OlvoSDKModel::SaveKey, ""),
              R"({"uid":"","b_level":0,"b_play":1})")
        << "a new change is stored again";
}

} // namespace
