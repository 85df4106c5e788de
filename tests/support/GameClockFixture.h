// The ground of the fixtures that run the game's own code: a data folder of their own, the game clock
// held at `now` in UTC, and the process-wide settings, clock and SDK log level put back at the end.
// ForgetGameRecords drops the game's records, remote values and advertisement state as the end of a
// process would, and the services' state in the binaries that link them (support/ForgetServices.cpp).
// It starts no engine; the fixtures built on it do.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/AppConfig.h"
#include "game/data/LocalData.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/PlayerData.h"
#include "game/data/RateData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/SettingData.h"
#include "game/data/TimeUtil.h"
#include "sdk/Log.h"
#include "sdk/OlvoSDK.h"
#include "support/AdsTestKit.h"

class GameClockFixture : public ::testing::Test {
protected:
    // `dirTemplate`: the mkdtemp template of the data folder.
    explicit GameClockFixture(const char* dirTemplate) : _dirTemplate(dirTemplate) {}

    void SetUp() override {
        std::string tmpl = _dirTemplate;
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dataDir = tmpl;
        setenv("TZ", "UTC", 1);
        tzset();
        TimeUtil::SetNowProvider([this] { return now; });
        // Consent already given and the advertisement network on short timings but without fill, so no
        // dialog, panel or banner waits for a tap or covers a screen; the tests of advertisements
        // start the service with fill (AdsTestKit::Start).
        vt_test::AdsTestKit::Timings("watch");
        engine::AppConfig::Set("ads.fillRate", 0.0);
        engine::AppConfig::Set("consent.answer", "accept");
    }
    void TearDown() override {
        TimeUtil::SetNowProvider(nullptr);
        TimeUtil::CHEAT_TIME_OFFSET = 0;
        engine::AppConfig::Clear();
        Olvo::Log::SetLevel(Olvo::LogLevel::None);
        std::filesystem::remove_all(dataDir);
    }

    static void ForgetGameRecords() {
        MainLevelDBJsonConfig::DestroyInstance();
        PlayerData::DestroyInstance();
        LocalData::DestroyInstance();
        SettingData::DestroyInstance();
        RateData::DestroyInstance();
        MainDailyChestData::DestroyInstance();
        RemoteConfig::Reset();
        engine::RemoteConfigService::Instance().Reset();
        Olvo::OlvoSDK::ResetAdsForTests();
        if (forgetServices) forgetServices();
    }

public:
    // Set by the binaries that link the game's services.
    static inline void (*forgetServices)() = nullptr;

protected:

    std::string dataDir;
    int64_t now = 1741521600; // 2025-03-09 12:00:00 UTC

private:
    std::string _dirTemplate;
};
