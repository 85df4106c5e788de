// The advertisement identifiers: the mediation SDK key and the banner, interstitial and rewarded unit
// ids of each store platform. None is compiled into the code paths that use them: each is a setting
// ("ads.sdkKey", "ads.android.bannerId", "ads.ios.rewardedId" ...) whose default is the shipped test
// value below. They are never logged unmasked.
#pragma once
#include <string>

namespace Olvo {

struct ADSetting {
    std::string SDK_KEY;
    std::string Android_Banner_ID, Android_Interstitial_ID, Android_Rewarded_ID;
    std::string IOS_Banner_ID, IOS_Interstitial_ID, IOS_Rewarded_ID;

    // Read from the settings each call (tests change them).
    static ADSetting Read();
    // The ids of the platform the game runs as (iOS ids on iOS, Android ids elsewhere).
    std::string BannerId() const;
    std::string InterstitialId() const;
    std::string RewardedId() const;
};

} // namespace Olvo
