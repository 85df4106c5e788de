// The facade's advertisements, consent step and notification permission.
#include <nlohmann/json.hpp>

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/LocalAdMediation.h"
#include "engine/cloud/LocalConsentService.h"
#include "engine/cloud/LocalNotificationAgent.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/platform/PrefsStore.h"
#include "sdk/ADService.h"
#include "sdk/NotificationService.h"
#include "sdk/OlvoConsent.h"
#include "sdk/OlvoSDK.h"

namespace Olvo {

namespace {
ADService& Service() {
    return ADService::Instance();
}

// The consent-related parameters of the services configuration in force.
struct ConsentParameters {
    bool present = false;
    bool adsCompliance = false;
    std::string dmaMapRule;
    bool dmaCountryCheck = false;
};

// Parsing is told not to throw, so text that is not JSON comes back as a discarded value and
// yields the defaults. The text {"parameters":{"ads_compliance":true}} gives present and
// adsCompliance true, an empty dmaMapRule and dmaCountryCheck false.
ConsentParameters ReadConsentParameters() {
    ConsentParameters p;
    auto j = nlohmann::json::parse(OlvoSDK::GetRemoteString("olvo_services", ""), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("parameters") || !j["parameters"].is_object())
        return p;
    const auto& params = j["parameters"];
    p.present = true;
    p.adsCompliance = params.value("ads_compliance", false);
    p.dmaMapRule = params.value("dma_map_rule", std::string());
    p.dmaCountryCheck = params.value("dma_country_check", false);
    return p;
}

void SetNotificationProperty(const std::string& status) {
    OlvoSDK::SetUserProperty("noti_perm", status);
}
} // namespace

// ------------------------------------------------------------------ start

void OlvoSDK::StartAds(const AdsInitSpec& spec) {
    // Kept before the custom consent test because the service starts later, from AdServiceHandler,
    // and because OnAdsInitComplete reads loadBanner from it whichever way the service was
    // started.
    _adInitSpec = spec;
    if (InitConfig().UseCustomConsent) {
        engine::Debug::Log(
            "[Olvo] --- Call <color=orange>StartAdsWithCustomConsent</color> when you use custom "
            "consent, and pass the result (boolean) to the method.");
        return;
    }
    StartConsentFlow();
}

// The application's own answer takes the place of StartConsentFlow: a yes goes straight to
// StartAdService with the given options, past the timer and AdServiceHandler, and a no starts
// nothing.
void OlvoSDK::StartAdsWithCustomConsent(bool userAllow, const std::string& consentName,
                                        const AdsInitSpec& spec) {
    (void)consentName;
    if (userAllow)
        StartAdService(spec);
    else
        engine::Debug::Log("[Olvo] --- User refuse to provide ads Id, Ads Service will be cancelled");
}

AdsInitSpec OlvoSDK::GetDefaultAdsSpec() {
    return AdsInitSpec::BuildDefault(InitConfig().AutoLoadWhenAdsReady, IsDebugMode());
}

// Sets off two things that race to AdServiceHandler, a timer and the consent request. The first to
// finish starts the advertisement service, so a slow or absent consent answer holds it up no
// longer than the timer.
void OlvoSDK::StartConsentFlow() {
    LogI("#4.5 ---  StartConsentFlow ---");
    const ConsentParameters params = ReadConsentParameters();
    double timer = 1.0;
    // Without a parameters object, or with ads_compliance false, the wait is 1 second; with
    // ads_compliance true it is CONSENT_FLOW_TIMEOUT. If the service has already started, the
    // timer finds nothing to do.
    if (!_adServiceHasStarted && params.present) timer = params.adsCompliance ? CONSENT_FLOW_TIMEOUT : 1.0;
    engine::cloud::Later(
        [generation = _adsGeneration] {
            // ResetAdsForTests raises _adsGeneration, so a timer set before a reset no longer
            // matches and cannot start the service in the new state. The other deferred callbacks
            // here carry the same guard.
            if (generation == _adsGeneration) AdServiceHandler();
        },
        timer);
    // Tested after the timer is set: a second call, such as StartAds after Init has run the flow,
    // adds a timer but does not request consent again.
    if (_hasConsentCalled) return;
    _hasConsentCalled = true;
    engine::Debug::Log("[Olvo]  --- Call:StartConsentFlow ---");
    OlvoConsent::StartConsent(
        [generation = _adsGeneration](int code) {
            if (generation == _adsGeneration) OnOlvoConsentOver(code);
        },
        "", -1, params.dmaMapRule, params.dmaCountryCheck);
}

void OlvoSDK::OnOlvoConsentOver(int code) {
    // An answer after the timer started the service applies to the requests from now on.
    Service().Mediation().SetPersonalizedAds(OlvoConsent::CanPersonalizeAds());
    AdServiceHandler();
    Callbacks::ConsentFlow::InvokeOnConsentResult(code);
    CheckNotiPermission();
}

// Lets only the first caller through. With a 1 second timer and an answer after 5 seconds, the
// timer starts the service and the answer returns here at once. The flag is set before
// StartAdService so that a nested call cannot start it twice.
void OlvoSDK::AdServiceHandler() {
    if (_adServiceHasStarted) return;
    _adServiceHasStarted = true;
    // The stored options are empty when the flow began from Init and StartAds has not been called;
    // StartAdService then builds the default ones.
    StartAdService(_adInitSpec);
}

void OlvoSDK::StartAdService(const std::optional<AdsInitSpec>& given) {
    LogI("StartAdService");
    AdsInitSpec spec = given ? *given : GetDefaultAdsSpec();
    // A configured colour wins over the one in the options: options with "#FFFFFF" and a
    // configuration left at "#00000040" give "#00000040". An empty configured colour leaves the
    // options as they are.
    if (!InitConfig().BannerBackgroundColor.empty()) spec.bannerColorHex = InitConfig().BannerBackgroundColor;
    // Advertisements are asked for non-personalised until the player has agreed.
    Service().Mediation().SetPersonalizedAds(OlvoConsent::CanPersonalizeAds());
    ADService& s = Service();
    // These handlers are assigned before StartService so that a load beginning during the start is
    // already reported to the subscribers.
    s.onBannerStartLoad = [](std::string id) { Callbacks::Ads::InvokeOnBannerADStartLoad(id); };
    s.onBannerLoaded = [] { Callbacks::Ads::InvokeOnBannerADLoaded(); };
    s.onInterstitialStartLoad = [](std::string id) { Callbacks::Ads::InvokeOnInterstitialADStartLoad(id); };
    s.onInterstitialLoaded = [] { Callbacks::Ads::InvokeOnInterstitialADLoaded(); };
    s.onInterstitialFailed = [] { Callbacks::Ads::InvokeOnInterstitialADFailed(); };
    s.onInterstitialClosed = [] { Callbacks::Ads::InvokeOnInterstitialADClosed(); };
    s.onRewardedStartLoad = [](std::string id) { Callbacks::Ads::InvokeOnRewardedADStartLoad(id); };
    s.onRewardedLoaded = [] { Callbacks::Ads::InvokeOnRewardedADLoaded(); };
    s.onRewardedFailed = [] { Callbacks::Ads::InvokeOnRewardADFailed(); };
    s.onRewardedClosed = [] { Callbacks::Ads::InvokeOnRewardADClosed(); };
    const int generation = _adsGeneration;
    s.StartService(
        [generation] {
            if (generation == _adsGeneration) OnAdsInitComplete();
        },
        spec);
    // Removing the handler first keeps one subscription across repeated starts; with two, a single
    // pause would be forwarded to the service twice.
    Callbacks::App::OnAppPaused.Unsubscribe(&OlvoSDK::OnAdsAppPaused);
    Callbacks::App::OnAppPaused.Subscribe(&OlvoSDK::OnAdsAppPaused);
}

void OlvoSDK::OnAdsAppPaused(bool paused) {
    Service().OnAppPaused(paused);
}

void OlvoSDK::OnAdsInitComplete() {
    // Must be set before the waiting banner request is replayed: ShowBanner and HideBanner pass
    // through CheckAdsReady, and with the flag still false they would put the request back into
    // _preBannerAction.
    _initAdsCompleted = true;
    // A banner request made before the service was up is applied now, whether or not the start
    // options were given through StartAds (the banner loads unless they say otherwise).
    if (!_adInitSpec || _adInitSpec->loadBanner) {
        const int pending = _preBannerAction;
        _preBannerAction = 0;
        if (pending == 1) ShowBanner("");
        if (pending == -1) HideBanner();
    }
    Callbacks::Ads::InvokeOnAdsInitComplete();
}

bool OlvoSDK::CheckAdsReady() {
    if (!_initAdsCompleted) LogW("[SDK] Ads is not ready. Call <OlvoSDk.StartAdService> first.");
    return _initAdsCompleted;
}

// ------------------------------------------------------------------ show and load

void OlvoSDK::ShowBanner(const std::string& placement) {
    // 1 stands for show and -1 for hide, in _preBannerAction too, where 0 means nothing waits.
    // Until the service is ready only the latest call counts: a show followed by a hide leaves -1,
    // and OnAdsInitComplete then replays just the hide.
    _bannerRequest = 1;
    if (!CheckAdsReady()) {
        _preBannerAction = 1;
        return;
    }
    Service().ShowBanner(placement);
}

void OlvoSDK::HideBanner() {
    _bannerRequest = -1;
    if (!CheckAdsReady()) {
        _preBannerAction = -1;
        return;
    }
    Service().HideBanner();
}

void OlvoSDK::SetBannerAutoRefresh(bool value) {
    if (CheckAdsReady()) Service().SetBannerAutoRefresh(value, "");
}

void OlvoSDK::LoadInterstitialAd() {
    if (!CheckAdsReady()) return;
    Service().ResetRetries();
    Service().RequestInterstitialAD();
}

// When no advertisement is ready, a load is requested and the call ends. Both early returns drop
// the two callbacks without calling them, so the caller has to call again and must not wait for
// either.
void OlvoSDK::ShowInterstitialAd(const std::string& placement, std::function<void()> onDismissed,
                                 std::function<void(std::string)> onDisplayFailed) {
    if (!CheckAdsReady()) return;
    if (!IsInterstitialAdReady()) {
        LogE("Interstitial is not ready. Call <OlvoSDk.ShowInterstitialAd> again.");
        LoadInterstitialAd();
        return;
    }
    Service().ShowInterstitialAD(placement, std::move(onDismissed), std::move(onDisplayFailed));
}

void OlvoSDK::LoadRewardAd() {
    LogI("LoadRewardAd");
    if (!CheckAdsReady()) return;
    Service().ResetRetries();
    Service().RequestRewardedAD();
}

void OlvoSDK::ShowRewardAd(const std::string& placement, std::function<void()> onRewarded,
                           std::function<void(std::string)> onFailed) {
    if (!CheckAdsReady()) return;
    if (!IsRewardAdReady()) {
        LogE("RewardAd is not ready. Call <OlvoSDk.LoadRewardAd> again.");
        LoadRewardAd();
        return;
    }
    _lastRewardPlacement = placement;
    Service().ShowRewardedAD(placement, std::move(onRewarded), std::move(onFailed), nullptr);
}

bool OlvoSDK::IsInterstitialAdReady() {
    return Service().IsInterstitialADReady();
}

bool OlvoSDK::IsRewardAdReady() {
    return Service().IsRewardedADReady();
}

void OlvoSDK::SetBannerBackgroundColor(const std::string& colorHex) {
    Service().SetBannerBackgroundColor(engine::Color::FromHex(colorHex.c_str()));
}

void OlvoSDK::ShowMaxDebugPanel() {
    if (!Service().IsInitialized()) {
        LogI("ADService is not initialized, call <OlvoSDK.StartAds> first.");
        return;
    }
    Service().ShowMaxDebugPanel();
}

// ------------------------------------------------------------------ notification permission

void OlvoSDK::InitNotiPermission() {
    _notiStatue = "no_determined";
    NotificationService::Initialize();
    SetNotificationProperty(NotificationService::GetStatus());
}

std::string OlvoSDK::GetNotificationStatus() {
    return NotificationService::GetStatus();
}

bool OlvoSDK::IsNotificationPermissionGranted() {
    return NotificationService::IsPermissionGranted();
}

// Runs after the consent answer. A permission already granted is just recorded, otherwise it is
// requested. With AutoNotificationPermission off neither happens, and the project calls
// RequestNotificationPermission itself.
void OlvoSDK::CheckNotiPermission() {
    const std::string status = NotificationService::GetStatus();
    if (!InitConfig().AutoNotificationPermission) {
        LogW("[SDK] ---- AutoNotificationPermission is OFF, Project should request permission own.");
        return;
    }
    const bool granted = NotificationService::IsPermissionGranted();
    LogI(std::string("[SDK] ---- Check Noti Permission: ") + (granted ? "True" : "False"));
    if (granted) {
        LogI("[SDK] ---- Set Notification Permission: " + status);
        _notiStatue = status;
        SetNotificationProperty(status);
        return;
    }
    RequestNotificationPermission(nullptr);
}

void OlvoSDK::RequestNotificationPermission(std::function<void(std::string)> callback) {
    NotificationService::StartPushTokenFetch();
    LogI("[SDK] ---- RequestNotificationPermission");
    NotificationService::RequestPermission(
        [callback = std::move(callback), generation = _adsGeneration](std::string status) {
            if (generation != _adsGeneration) return;
            LogI("[SDK] ---- Set Notification Permission: " + status);
            // An empty status leaves the last known one and its user property in place, yet the
            // callback still receives the empty text.
            if (!status.empty()) {
                _notiStatue = status;
                SetNotificationProperty(status);
            }
            if (callback) callback(status);
        });
}

static engine::cloud::Backoff& PushUploadBackoff() {
    static engine::cloud::Backoff backoff(1.0, OlvoSDK::PushUploadMaxDelaySeconds,
                                          OlvoSDK::PushUploadMaxRetries);
    return backoff;
}

void OlvoSDK::SetPushNotificationEnabled(bool enabled) {
    PushUploadBackoff().Reset();
    _messageRetry = 0;
    UploadPushSwitch(enabled, _adsGeneration);
}

void OlvoSDK::UploadPushSwitch(bool enabled, int generation) {
    // The device-information upload to the maker's service, written where the service would receive
    // it; the setting "push.uploadFailures" makes that many uploads in a row fail (tests).
    static int failed = 0;
    // A retry count of 0 marks the first try of a series, so the simulated failures start over.
    // With push.uploadFailures at 2, the first two tries find failed at 0 and 1 and write nothing;
    // the third finds 2 and appends the line, provided the backoff still grants it.
    if (_messageRetry == 0) failed = 0;
    const bool ok =
        failed >= engine::AppConfig::GetInt("push.uploadFailures", 0) &&
        engine::cloud::AppendJsonLine(
            engine::cloud::DataFile("Olvo/device_info.jsonl"),
            {{"time", engine::cloud::NowMillis()},
             {"push_enabled", enabled},
             {"push_token", engine::cloud::MaskId(engine::PrefsStore::GetString("QZT_PUSH_TOKEN"))}});
    if (ok) {
        _messageRetry = 0;
        LogI(std::string("[SDK] --- Set Push Enabled: ") + (enabled ? "True" : "False") + " success");
        return;
    }
    ++failed;
    const double delay = PushUploadBackoff().NextDelay();
    if (delay < 0) {
        LogW("[SDK] --- Set Push Enabled: no upload after " + std::to_string(_messageRetry) + " retries");
        _messageRetry = 0;
        return;
    }
    _messageRetry = PushUploadBackoff().Attempts();
    engine::cloud::Later(
        [enabled, generation] {
            if (generation == _adsGeneration) UploadPushSwitch(enabled, generation);
        },
        delay);
}

// ------------------------------------------------------------------ tests

void OlvoSDK::ResetAdsForTests() {
    // Changed before the rest so that timers and answers still pending are recognised as old and
    // ignored. It is increased, not set to 0, because an old callback could otherwise match again.
    ++_adsGeneration;
    _adInitSpec.reset();
    _initAdsCompleted = false;
    _preBannerAction = 0;
    _hasConsentCalled = false;
    _adServiceHasStarted = false;
    _notiStatue.clear();
    // At 0 this also makes the next UploadPushSwitch clear its simulated failure count, a local
    // static that cannot be reached from here.
    _messageRetry = 0;
    PushUploadBackoff().Reset();
    _bannerRequest = 0;
    _lastRewardPlacement.clear();
    Callbacks::App::OnAppPaused.Unsubscribe(&OlvoSDK::OnAdsAppPaused);
    ADService::Instance().Reset();
    engine::LocalAdMediation::Instance().Reset();
    engine::LocalConsentService::Instance().Reset();
    engine::LocalNotificationAgent::Instance().Reset();
    NotificationService::Reset();
}

} // namespace Olvo
