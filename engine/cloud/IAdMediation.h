// What the SDK's advertisement service needs of an advertisement-mediation platform: start-up with an
// SDK key, banner, interstitial and rewarded units loaded and shown by unit id, the banner's automatic
// refresh and the consent signal. Every answer comes through the listener on a later frame, on the
// main thread; nothing is answered inside the call that asked. LocalAdMediation is the stand-in on
// this machine; a real mediation client would implement the same interface.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };

const char* AdFormatName(AdFormat format);

struct AdMediationListener {
    std::function<void()> onInitialized;
    std::function<void(AdFormat, const std::string& unitId)> onLoaded;
    std::function<void(AdFormat, const std::string& unitId, const std::string& error)> onLoadFailed;
    std::function<void(AdFormat, const std::string& unitId, const std::string& error)> onDisplayFailed;
    std::function<void(AdFormat, const std::string& unitId)> onDisplayed;
    std::function<void(AdFormat, const std::string& unitId)> onClicked;
    std::function<void(AdFormat, const std::string& unitId)> onHidden;
    // Rewarded units only: the advertisement was watched to its end.
    std::function<void(const std::string& unitId)> onRewardReceived;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    // Starts the platform; the listener's onInitialized follows. The key is never logged.
    virtual void Initialize(const std::string& sdkKey, AdMediationListener listener) = 0;
    virtual bool IsInitialized() const = 0;
    // False until the player has given consent: requests ask for non-personalised advertisements.
    virtual void SetPersonalizedAds(bool personalized) = 0;
    virtual bool PersonalizedAds() const = 0;

    // Loads one advertisement for the unit (banners: the first creative; refreshes follow while shown).
    virtual void Load(AdFormat format, const std::string& unitId) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unitId) const = 0;
    // Interstitial and rewarded units: shows the loaded advertisement full screen.
    virtual void Show(AdFormat format, const std::string& unitId, const std::string& placement) = 0;

    virtual void ShowBanner(const std::string& unitId, const std::string& placement) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
    virtual bool IsBannerVisible(const std::string& unitId) const = 0;
    virtual void SetBannerAutoRefresh(const std::string& unitId, bool enabled) = 0;
    virtual void SetBannerBackgroundColor(const Color& color) = 0;

    // Keywords sent with every later request for targeting; an empty list sends none.
    virtual void SetTargetingKeywords(const std::vector<std::string>& keywords) = 0;

    // The platform's own status page of units and networks.
    virtual void ShowDebugger() = 0;
};

} // namespace engine
