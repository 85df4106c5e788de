// The game's own entry to the publisher services: starts them once and gates the interstitials the
// screens offer. Until the SDK start-up chain and the advertisement service join, the services count
// as ready one frame after InitService (the ready action then runs) and no advertisement is ever
// ready, so every offer ends at once with the caller's continuation.
#pragma once
#include <functional>
#include <string>

#include "framework/core/Singleton.h"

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
    // Shows an interstitial when the gate allows; `callback` runs when it is over, or at once.
    static void TryShowInterAD(const std::string& category, std::function<void()> callback = nullptr);
    // Shows a rewarded video when one is ready (the level screen is told first that the coming switch
    // to the background is the video's): `rewardCallback` runs when the reward is earned,
    // `failedCallback` with a reason when the video fails. None ready: the "tip/ad_no_ready" toast and
    // no callback.
    static void TryShowRadAD(const std::string& category, std::function<void()> rewardCallback,
                             std::function<void(std::string)> failedCallback);
    static int GetInterADPassTime();
    static int GetInterADColdRemainTime();
    // The last category offered (tests and the debug overlay).
    static const std::string& LastInterADCategory() { return _lastCategory; }
    static int InterADOfferCount() { return _offerCount; }

private:
    friend class Singleton<OlvoSDKService>;
    OlvoSDKService() = default;

    std::function<void()> _onFirebaseReady;
    bool _initService = false;
    static inline std::string _lastCategory;
    static inline int _offerCount = 0;
};
