// The publisher-SDK facade: remote-configuration strings, the user id, analytics events and user
// properties, crash-report keys, and the advertisements with their consent step and the notification
// permission. The numbered start-up chain and the other channels join behind these names.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/AdsInitSpec.h"
#include "sdk/OlvoSDKCallbacks.h"
#include "sdk/OlvoSDKInitConfig.h"

namespace Olvo {

class OlvoSDK {
public:
    using Callbacks = OlvoSDKCallbacks;

    static inline const std::string Version = "1.1.3";
    static inline const std::string Tag = "[Olvo]";
    static constexpr double CONSENT_FLOW_TIMEOUT = 10.0;

    // Until the start-up chain joins: Init keeps the options, reports completion, and runs the chain's
    // steps the game relies on (notification status, consent step, the cloud suite's ready report).
    static void Init(const OlvoSDKInitConfig& config, std::function<void(bool)> onComplete);
    static const OlvoSDKInitConfig& InitConfig();
    static bool IsDebugMode();
    static void LogI(const std::string& message);
    static void LogW(const std::string& message);
    static void LogE(const std::string& message);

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

    // ---- advertisements, consent and notification permission
    // The advertisement service starts once, after the consent step or its timer, whichever comes
    // first; before that show calls do nothing and banner requests are recorded and applied when it
    // has started. Interstitial and rewarded advertisements cover the game while they show (it pauses
    // and loses focus, then resumes); a rewarded one pays only when watched to its end.
    static void StartAds(const AdsInitSpec& spec);
    static void StartAdsWithCustomConsent(bool userAllow, const std::string& consentName,
                                          const AdsInitSpec& spec);
    static void StartAdService(const std::optional<AdsInitSpec>& spec);
    static bool IsAdsReady() { return _initAdsCompleted; }
    static AdsInitSpec GetDefaultAdsSpec();
    static void ShowBanner(const std::string& placement);
    static void HideBanner();
    static void SetBannerAutoRefresh(bool value);
    static void LoadInterstitialAd();
    // `onDismissed` runs when the advertisement closes; when it cannot show, `onDisplayFailed` runs
    // instead when given, else `onDismissed`. Before the service has started neither runs.
    static void ShowInterstitialAd(const std::string& placement, std::function<void()> onDismissed,
                                   std::function<void(std::string)> onDisplayFailed = nullptr);
    static void LoadRewardAd();
    // `onRewarded` when it was watched to its end and closed; `onFailed` with the reason when it was
    // closed early or could not show. Before the service has started (or with none ready) neither runs.
    static void ShowRewardAd(const std::string& placement, std::function<void()> onRewarded,
                             std::function<void(std::string)> onFailed);
    static bool IsInterstitialAdReady();
    static bool IsRewardAdReady();
    // "#rrggbbaa".
    static void SetBannerBackgroundColor(const std::string& colorHex);
    static void ShowMaxDebugPanel();
    static std::string GetNotificationStatus();
    static bool IsNotificationPermissionGranted();
    static void RequestNotificationPermission(std::function<void(std::string)> callback);
    // Uploads the push switch with the device information; failed uploads are retried after 1, 2,
    // 4 ... s, at most PushUploadMaxDelaySeconds apart and PushUploadMaxRetries times.
    static void SetPushNotificationEnabled(bool enabled);
    static constexpr double PushUploadMaxDelaySeconds = 64.0;
    static constexpr int PushUploadMaxRetries = 6;
    // The start-up chain's consent step and notification status.
    static void StartConsentFlow();
    static void InitNotiPermission();
    // The last banner request (1 show, -1 hide, 0 none), and the one waiting for the service.
    static int BannerRequest() { return _bannerRequest; }
    static int PreBannerAction() { return _preBannerAction; }
    static const std::string& NotiStatue() { return _notiStatue; }
    // The placement of the last rewarded advertisement asked to show.
    static const std::string& LastRewardPlacement() { return _lastRewardPlacement; }
    // The advertisement, consent and notification state back to before the first start (tests).
    static void ResetAdsForTests();

private:
    static bool CheckAdsReady();
    static void AdServiceHandler();
    static void OnOlvoConsentOver(int code);
    static void OnAdsInitComplete();
    static void CheckNotiPermission();
    static void OnAdsAppPaused(bool paused);
    static void UploadPushSwitch(bool enabled, int generation);
    static inline std::optional<AdsInitSpec> _adInitSpec;
    static inline bool _initAdsCompleted = false;
    static inline int _preBannerAction = 0;
    static inline bool _hasConsentCalled = false;
    static inline bool _adServiceHasStarted = false;
    static inline std::string _notiStatue;
    static inline int _messageRetry = 0;
    static inline int _adsGeneration = 0;
    static inline int _bannerRequest = 0;
    static inline std::string _lastRewardPlacement;

public:
    // ---- end of advertisements, consent and notification permission

    // Written as "[Olvo] SetScreen: <screen> <extra>"; the last screen is kept.
    static void SetScreen(const std::string& screen, const std::string& extra);
    static const std::string& CurrentScreen() { return _currentScreen; }

    // The store's in-app rating prompt. Until the store service joins, the request is logged as
    // "[Olvo] ShowRating" and counted.
    static void ShowRating();
    static int RatingRequests() { return _ratingRequests; }

private:
    static inline int _ratingRequests = 0;
    static inline std::string _currentScreen;
};

} // namespace Olvo
