// The advertisement service's start options: which formats load, whether they load by themselves
// once the service is up, the debug switch and the banner's background colour.
#pragma once
#include <string>

namespace Olvo {

struct AdsInitSpec {
    bool loadBanner = true;
    bool loadInterstitial = true;
    bool loadRewarded = true;
    bool autoLoad = true;
    bool isDebug = false;
    std::string bannerColorHex = "#00000040";

    static AdsInitSpec Build(bool loadBanner, bool loadInterstitial, bool loadReward, bool autoLoad,
                             bool isDebug, const std::string& bannerColorHex) {
        return {loadBanner, loadInterstitial, loadReward, autoLoad, isDebug, bannerColorHex};
    }
    static AdsInitSpec BuildDefault(bool autoLoad, bool isDebug) {
        return Build(true, true, true, autoLoad, isDebug, "#00000040");
    }
};

} // namespace Olvo
