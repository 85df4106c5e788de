// The game's own entry to the publisher services: it starts the SDK facade once with the game's
// start options, listens to the facade's events, forwards a successful remote-configuration fetch to
// the event bus, shows the banner the first time one has loaded, and gates every advertisement the
// screens offer. Interstitials pass the remove-ads flag, the remote advertisement configuration, the
// player's level and the cool-down; rewarded advertisements only need to be ready.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/Singleton.h"

namespace engine {
struct CloudUser;
}

class OlvoSDKService : public Singleton<OlvoSDKService> {
public:
    bool HasBannerADLoaded = false;
    bool IsFetchSuccess = false;

    // Once per process; `onFirebaseReady` runs when the cloud suite reports ready. Every call first
    // connects analytics to the host's event bus and the remote configuration's reports to crash
    // reporting.
    void InitService(std::function<void()> onFirebaseReady);
    bool HasInitService() const { return _initService; }

    // The interstitial gate: remove-ads flag, advertisement configuration, player level, cool-down,
    // then the advertisement service's readiness.
    static bool IsCanShowInterAD();
    // Shows an interstitial when the gate allows (the level screen is told first that the coming switch
    // to the background is the advertisement's); `callback` runs when it is over, or at once. Only an
    // interstitial that was shown and dismissed starts the cool-down; one that fails to show runs
    // `callback` and takes the level screen's warning back.
    static void TryShowInterAD(const std::string& category, std::function<void()> callback = nullptr);
    // Shows a rewarded advertisement when one is ready (the level screen is warned first):
    // `rewardCallback` runs when it was watched to its end, `failedCallback` with a reason when it was
    // closed early or failed to show (the warning is then taken back). None ready: the
    // "tip/ad_no_ready" toast and no callback.
    static void TryShowRadAD(const std::string& category, std::function<void()> rewardCallback,
                             std::function<void(std::string)> failedCallback);
    static int GetInterADPassTime();
    static int GetInterADColdRemainTime();
    // The game's remote-configuration defaults handed to the SDK (none of its own).
    static std::map<std::string, nlohmann::json> GetDefaultRemoteData() { return {}; }
    // The last category offered (tests and the debug overlay).
    static const std::string& LastInterADCategory() { return _lastCategory; }
    static int InterADOfferCount() { return _offerCount; }

    ~OlvoSDKService();

private:
    friend class Singleton<OlvoSDKService>;
    OlvoSDKService() = default;
    void Subscribe();
    void Unsubscribe();
    void OnAppPaused(bool) {}
    void OnAppQuit() {}
    void OnConsentResult(int) {}
    void OnAttResult(int) {}
    void OnFirebaseReady(bool success);
    void OnOlvoServiceReady() {}
    void OnOlvoUserAuthResult(bool) {}
    void OnFirebaseUserAuthResult(bool, std::shared_ptr<engine::CloudUser>) {}
    void OnAdsInitComplete();
    void OnBannerADLoaded();
    void OnInterstitialADLoaded() {}
    void OnInterstitialADFailed() {}
    void OnRewardedADLoaded() {}
    void OnRewardADFailed() {}
    void OnRemoteFetchComplete(bool success);

    std::function<void()> _onFirebaseReady;
    int _retryTimes = 0; // kept for the record; nothing reads it
    bool _initService = false;
    bool _subscribed = false;
    static inline std::string _lastCategory;
    static inline int _offerCount = 0;
};
