// The publisher-SDK facade: a static programming interface backed by one persistent scene object
// ("OlvoSDK"). Init runs the numbered start-up chain over the cloud services (engine/cloud); the
// object ticks the SDK's updaters and its main-thread action queue every frame, runs delayed calls,
// and turns the application's pause, focus and quit notices into SDK events.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "sdk/AdsInitOptions.h"
#include "sdk/OlvoSDKCallbacks.h"
#include "sdk/OlvoSDKInitConfig.h"
#include "sdk/OlvoServicesConfig.h"

namespace Olvo {

class OlvoSDKModel;
class OlvoSettings;
class OlvoAppVersion;

enum class UpdaterState { Prepare = 0, Running = 1, Pause = 2, Kill = 3 };

class IUpdater {
public:
    virtual ~IUpdater() = default;
    virtual UpdaterState State() const = 0;
    virtual void Start() = 0;
    virtual void OnUpdate() = 0;
};

// The main-thread action queue: actions added from any thread run, oldest first, on the next tick;
// actions added while it drains run in the same tick. The lock guards the queue only.
class ThreadHandler : public IUpdater {
public:
    UpdaterState State() const override { return _state; }
    void Start() override { _state = UpdaterState::Running; }
    void OnUpdate() override;
    void AddAction(std::function<void()> action);

private:
    UpdaterState _state = UpdaterState::Prepare;
    std::mutex _mutex;
    std::deque<std::function<void()>> _actions;
};

class OlvoSDK : public engine::Behaviour {
    VT_COMPONENT(OlvoSDK)
public:
    using Callbacks = OlvoSDKCallbacks;

    static inline const std::string Version = "1.1.3";
    static inline const std::string Tag = "[Olvo]";
    static inline const std::string ServicesConfigKey = "olvo_services";
    static constexpr double CONSENT_FLOW_TIMEOUT = 10.0;

    OlvoSDK();

    // ---- start and access
    static void Init(std::function<void(bool)> onComplete);
    static void Init(const OlvoSDKInitConfig& config, std::function<void(bool)> onComplete);
    // The facade component, created on first use on a persistent object named "OlvoSDK".
    static OlvoSDK* Instance();
    static bool HasInstance();
    static const OlvoSDKInitConfig& InitConfig();
    static bool IsInitialSuccess() { return _isInitialSuccess; }
    static bool IsFirebaseReady() { return _isFirebaseReady; }
    static bool IsServiceReady() { return _isServiceReady; }
    static bool IsDebugMode() { return _isDebugEnabled; }
    static std::shared_ptr<engine::CloudUser> FirebaseUser();

    // ---- per-frame machinery
    static void RegisterUpdater(const std::shared_ptr<IUpdater>& updater);
    void AddUpdater(const std::shared_ptr<IUpdater>& updater);
    void RemoveUpdater(const std::shared_ptr<IUpdater>& updater);
    // Any thread; dropped while no facade (or no action queue) exists.
    static void RunOnMainThread(std::function<void()> action);
    void AddActionToMainThread(std::function<void()> action);
    // Calls `callback` after `seconds` of game time (the next frame for 0 or less); 0 when there is
    // no facade object (nothing runs then).
    static uint64_t Delay(float seconds, std::function<void()> callback);
    // Runs `routine` on the facade object: its token is cancelled by KillCoroutine or when the object
    // goes, so the routine ends at its next await that takes the token. 0 when there is no facade
    // object (the routine is not started then).
    using Routine = std::function<engine::Task<void>(engine::CancellationToken)>;
    static uint64_t DoCoroutine(Routine routine);
    // Stops a delayed call or a routine; 0 or a handle that has ended does nothing.
    static void KillCoroutine(uint64_t handle);
    size_t RunningRoutines() const { return _routines.size(); }
    void UpdateAllUpdates();
    size_t UpdaterCount() const { return _updaterRunningList.size(); }

    // ---- guarded call and log
    // Null `method`: nothing. Otherwise an exception is logged (LogEx), then given to `onException`;
    // `onFinal` runs in every case.
    static void Try(const std::function<void()>& method,
                    const std::function<void(const std::exception&)>& onException = nullptr,
                    const std::function<void()>& onFinal = nullptr);
    static void LogI(const std::string& message);
    static void LogW(const std::string& message);
    static void LogE(const std::string& message);
    static void LogEx(const std::exception& e);
    static void LogEx(const std::string& message);

    // ---- lifecycle
    void OnAppPauseHandler(bool paused);
    void Update() override;
    void OnApplicationPause(bool paused) override { OnAppPauseHandler(paused); }
    void OnApplicationFocus(bool focused) override { OnAppPauseHandler(!focused); }
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // ---- configuration and identity
    static std::optional<OlvoServicesConfig> GetRemoteServicesConfig();
    static std::string LoadDefaultOlvoServiceJson();
    static const std::optional<OlvoServicesConfig>& AppServicesConfig() { return _appServicesConfig; }
    static OlvoSDKModel& Model();
    static const OlvoSettings& Settings();
    static int BLevel();
    static void SetBLevel(int level);
    static int BPlay();
    static void SetBPlay(int play);
    static void SetUserBLevel(int level);
    static void SetUserBPlay(int play);
    // The model's user id, else the stored QZT_UID.
    static std::string UID();
    static std::string UUID();
    static std::string DeviceId();
    static std::string PushToken();
    static std::string AuthToken();
    static std::string FirebaseId();
    static std::string AdjustId();
    static std::string IDFA();
    static std::string GSADID();
    static bool IsNewUser();
    static std::string CdnHost();
    static const std::string& AppBundleId() { return _appBundleId; }
    static void ClearData();

    // ---- analytics
    static void LogEvent(const std::string& name, const nlohmann::json& parameters, int priority);
    static void SetEventPriority(int priority, const std::vector<std::string>& eventNames);
    static void SetEventPriority(int priority, const std::string& eventName);
    static int GetEventPriority(const std::string& eventName);
    static void SetUserProperty(const std::string& key, const std::string& value);
    static void SetUID(const std::string& uid);
    static void SetScreen(const std::string& screen, const std::string& extra);
    static const std::string& CurrentScreen() { return _currentScreen; }
    static std::string GetNetworkStatus();
    static void LogSDKInfo(double seconds);

    // ---- crash reports (silent until the cloud suite is ready)
    static void CrashLog(const std::string& message);
    static void CrashLogException(const std::string& message);
    static void CrashException(const std::exception& e);
    static void CrashSetCustomKeys(const std::string& key, const std::string& value);

    // ---- remote configuration
    static void FetchAllRemote(bool immediately);
    static std::string GetRemoteString(const std::string& key, const std::string& defaultValue);
    static int GetRemoteInt(const std::string& key, int defaultValue);
    static long long GetRemoteLong(const std::string& key, long long defaultValue);
    static double GetRemoteDouble(const std::string& key, double defaultValue);
    static float GetRemoteFloat(const std::string& key, float defaultValue);
    static bool GetRemoteBool(const std::string& key, bool defaultValue);
    static std::map<std::string, std::string> GetRemoteAllValues();

    // ---- application information, pages, rating, mail
    static std::string SupportEmail();
    static std::string PrivacyUrl();
    static std::string TermsUrl();
    static std::string StoreUrl();
    static const OlvoAppVersion& AppVersionRecord();
    static std::string AppVersion();
    static std::string AppVersionCode();
    static std::string AppVersionString();
    // Pages open only at https addresses.
    static bool OpenURL(const std::string& url);
    static bool OpenPrivacyPage();
    static bool OpenTermsPage();
    // The store's rating prompt; a second request while one runs is ignored.
    static void ShowRating();
    static int RatingRequests() { return _ratingRequests; }
    static bool SetEmailFeedback(const std::string& email, const std::string& subject,
                                 const std::string& body);
    static bool IsCmdAvailable(const std::string& value) { return value == "1" || value == "true"; }

    // ---- debugger page (only once the services are ready)
    static bool ShowDebugger();
    static bool ShowAdStatus();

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

    // Everything back to the state before the first Init (tests, a restart in the same process).
    static void ResetForTests();

private:
    static void StartWithConfig(OlvoSDK* sdk, const OlvoSDKInitConfig& config,
                                std::function<void(bool)> onComplete);
    void InitServices();
    void InitNetworkMonitor();
    void OnFirebaseDepsCheckResult(bool success);
    void InitAllOlvoServices();
    void OnGetFirebaseId(const std::string& fid);
    void OnGetOlvoUID(bool success);
    void OnFirebaseLoginResult(bool success, std::shared_ptr<engine::CloudUser> user);
    static void OnFetchRemoteCallback(bool success);
    static void OnDeeplinkCallback(const std::string& deeplink);
    static void SetSDKEventPriority();
    static void ApplyServicesConfig(const OlvoServicesConfig& config);
    static void StartAndroidDebugCmds();
    void InitAdjustService(const std::string& firebaseId);
    void RunDelayedCalls();

    struct DelayedCall {
        uint64_t id;
        bool byFrame;
        double dueTime;
        int64_t dueFrame;
        std::function<void()> callback;
    };

    OlvoSDKInitConfig _initConfig;
    std::shared_ptr<engine::CloudUser> _firebaseUser;
    std::vector<std::shared_ptr<IUpdater>> _updaterRunningList;
    std::vector<std::shared_ptr<IUpdater>> _updaterRemoveList;
    std::shared_ptr<ThreadHandler> _threadHandler;
    std::shared_ptr<IUpdater> _networkStatusMonitor;
    std::vector<DelayedCall> _delayed;
    struct RunningRoutine {
        engine::CancellationTokenSource source;
        engine::Task<void> task;
    };
    std::map<uint64_t, std::shared_ptr<RunningRoutine>> _routines;
    uint64_t _generation = 0; // answers of an earlier start are dropped

    static inline std::map<std::string, int> _eventPriorities;
    static inline std::optional<OlvoServicesConfig> _appServicesConfig;
    static inline int64_t _initTimeMillis = 0;
    static inline bool _isDebugEnabled = false;
    static inline bool _isInitialSuccess = false;
    static inline bool _isFirebaseReady = false;
    static inline bool _isServiceReady = false;
    static inline std::string _appBundleId;
    static inline std::string _currentScreen;
    static inline int _ratingRequests = 0;
    static inline uint64_t _nextDelayId = 1;
    static inline bool _resetHooked = false;
};

} // namespace Olvo
