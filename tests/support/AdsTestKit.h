// The advertisement service started straight away (no consent step) on short timings, with the
// simulated viewer playing the player: "watch" closes a video once it has run to its end, "close" as
// soon as it can, "player" leaves it to the test. A rewarded video runs VideoSeconds; after Start,
// ReadySeconds of frames make every unit loaded.
#pragma once
#include <string>

#include "engine/cloud/LocalAdMediation.h"
#include "engine/core/AppConfig.h"
#include "sdk/OlvoSDK.h"

namespace vt_test {

struct AdsTestKit {
    static constexpr double VideoSeconds = 0.5;
    static constexpr double LoadSeconds = 0.1;
    static constexpr double ReadySeconds = 0.3;

    static void Timings(const std::string& viewer) {
        engine::AppConfig::Set("ads.initSeconds", 0.0);
        engine::AppConfig::Set("ads.loadSeconds", LoadSeconds);
        engine::AppConfig::Set("ads.rewardedSeconds", VideoSeconds);
        engine::AppConfig::Set("ads.interstitialSeconds", VideoSeconds);
        engine::AppConfig::Set("ads.viewer", viewer);
    }
    // Starts the service; the caller steps ReadySeconds before offering anything.
    static void Start(const std::string& viewer = "watch") {
        Timings(viewer);
        Fill();
        Olvo::OlvoSDK::StartAdService(std::nullopt);
    }
    // Every load fills (game fixtures start with none).
    static void Fill() { engine::AppConfig::Set("ads.fillRate", 1.0); }
    // Back to no service at all: nothing is ready, nothing is recorded.
    static void Stop() { Olvo::OlvoSDK::ResetAdsForTests(); }
    static engine::LocalAdMediation& Mediation() { return engine::LocalAdMediation::Instance(); }
};

} // namespace vt_test
