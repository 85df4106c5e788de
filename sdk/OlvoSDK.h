// The publisher-SDK facade as far as the game's data layer calls it today: remote-configuration
// strings, the user id, analytics events and user properties, crash-report keys. The start-up chain,
// advertisements, consent and the other channels are not here yet; they join behind these names.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Olvo {

class OlvoSDK {
public:
    static inline const std::string Version = "1.1.3";
    static inline const std::string Tag = "[Olvo]";

    // The remote-configuration text of a key, or the default when the key has none.
    static std::string GetRemoteString(const std::string& key, const std::string& defaultValue);
    // Fetches remote values (cache age 0 when immediately, else two hours) and activates them.
    static void FetchAllRemote(bool immediately);

    // The model's user id, else the stored QZT_UID.
    static std::string UID();

    // Analytics: written as "[Olvo] LogEvent: <name> <params>" until the channels are wired.
    static void LogEvent(const std::string& name, const nlohmann::json& parameters, int priority);
    static void SetUserProperty(const std::string& key, const std::string& value);
    static void CrashSetCustomKeys(const std::string& key, const std::string& value);
    static void CrashLogException(const std::string& message);
    static void CrashLog(const std::string& message);

    // Advertisements and screens as far as the screens call them before the advertisement service
    // and the analytics hub join: no advertisement is ever ready, the banner request is recorded.
    static void ShowBanner(const std::string& placement);
    static void HideBanner();
    // 1 after ShowBanner, -1 after HideBanner, 0 before either.
    static int BannerRequest() { return _bannerRequest; }
    static bool IsAdsReady() { return false; }
    static bool IsInterstitialAdReady() { return false; }

    // Rewarded videos until the advertisement service joins: a stand-in whose outcome is the setting
    // "ads.rewardedResult": "granted" (the default) pays out, "refused" ends without the reward (the
    // failure handler gets the reason), "unavailable" means no video is ready. A shown video ends
    // RewardedSeconds of game time later, on the main loop.
    static inline constexpr double RewardedSeconds = 0.5;
    static bool IsRewardAdReady();
    static void LoadRewardAd();
    static void ShowRewardAd(const std::string& placement, std::function<void()> onRewarded,
                             std::function<void(std::string)> onFailed);
    // The placement of the last video shown.
    static const std::string& LastRewardPlacement() { return _lastRewardPlacement; }

    // Written as "[Olvo] SetScreen: <screen> <extra>"; the last screen is kept.
    static void SetScreen(const std::string& screen, const std::string& extra);
    static const std::string& CurrentScreen() { return _currentScreen; }

    // The store's in-app rating prompt. Until the store service joins, the request is logged as
    // "[Olvo] ShowRating" and counted.
    static void ShowRating();
    static int RatingRequests() { return _ratingRequests; }

private:
    static inline int _ratingRequests = 0;
    static inline int _bannerRequest = 0;
    static inline std::string _currentScreen;
    static inline std::string _lastRewardPlacement;
};

} // namespace Olvo
