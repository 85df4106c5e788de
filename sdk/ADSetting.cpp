/*
 * Looks up the advertisement ids in the app configuration and picks, on request, the one for the
 * running platform. Read fills a plain snapshot with the ids of both platforms, so a later
 * settings change shows only in a new Read.
 */
#include "sdk/ADSetting.h"

#include "engine/core/AppConfig.h"
#include "engine/platform/Platform.h"

namespace Olvo {

namespace {
std::string Get(const char* key, const char* def) {
    return engine::AppConfig::GetString(key, def);
}

// Asked at every id call and not stored by Read, so a snapshot holds no platform choice of its
// own.
bool IsIos() {
    return engine::Platform::GetRuntimePlatform() == engine::RuntimePlatform::IPhonePlayer;
}
} // namespace

ADSetting ADSetting::Read() {
    ADSetting s;
    s.SDK_KEY = Get("ads.sdkKey", "vt-local-mediation-test-key-7c1f0a93e2d84b56");
    s.Android_Banner_ID = Get("ads.android.bannerId", "a3f9c1d27e8b4a60");
    s.Android_Interstitial_ID = Get("ads.android.interstitialId", "8c4e1b2a9d7f3e05");
    s.Android_Rewarded_ID = Get("ads.android.rewardedId", "5d7a2e9c4b1f8a36");
    s.IOS_Banner_ID = Get("ads.ios.bannerId", "e61b9f04c3a2d875");
    s.IOS_Interstitial_ID = Get("ads.ios.interstitialId", "2b8d5e7f1a9c4306");
    s.IOS_Rewarded_ID = Get("ads.ios.rewardedId", "f0c36a9e8d21b4c7");
    return s;
}

std::string ADSetting::BannerId() const {
    return IsIos() ? IOS_Banner_ID : Android_Banner_ID;
}
std::string ADSetting::InterstitialId() const {
    return IsIos() ? IOS_Interstitial_ID : Android_Interstitial_ID;
}
std::string ADSetting::RewardedId() const {
    return IsIos() ? IOS_Rewarded_ID : Android_Rewarded_ID;
}

} // namespace Olvo
