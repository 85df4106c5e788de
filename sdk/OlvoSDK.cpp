#include "sdk/OlvoSDK.h"

#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/Debug.h"
#include "sdk/QZTConfig.h"

namespace Olvo {

std::string OlvoSDK::GetRemoteString(const std::string& key, const std::string& defaultValue) {
    return engine::RemoteConfigService::Instance().GetString(key, defaultValue);
}

void OlvoSDK::FetchAllRemote(bool immediately) {
    auto& service = engine::RemoteConfigService::Instance();
    service.Fetch(immediately ? 0.0 : 2.0 * 3600.0, [](bool ok) {
        if (ok) engine::RemoteConfigService::Instance().Activate();
    });
}

std::string OlvoSDK::UID() {
    return QZTConfig::QZT_UID();
}

void OlvoSDK::LogEvent(const std::string& name, const nlohmann::json& parameters, int priority) {
    engine::Debug::Log(Tag + " LogEvent: " + name + " " + (parameters.is_null() ? "{}" : parameters.dump()));
}

void OlvoSDK::SetUserProperty(const std::string& key, const std::string& value) {
    engine::Debug::Log("[GA] --- SetUserProperty -> propertyName:" + key + ", propertyValue:" + value);
}

void OlvoSDK::CrashSetCustomKeys(const std::string& key, const std::string& value) {
    engine::Debug::Log(Tag + " CrashSetCustomKeys: " + key + "=" + value);
}

void OlvoSDK::CrashLogException(const std::string& message) {
    engine::Debug::Log(Tag + " CrashLogException: " + message);
}

void OlvoSDK::CrashLog(const std::string& message) {
    engine::Debug::Log(Tag + " CrashLog: " + message);
}

void OlvoSDK::SetScreen(const std::string& screen, const std::string& extra) {
    _currentScreen = screen;
    engine::Debug::Log(Tag + " SetScreen: " + screen + " " + extra);
}

void OlvoSDK::ShowRating() {
    ++_ratingRequests;
    engine::Debug::Log(Tag + " ShowRating");
}

void OlvoSDKCallbacks::ClearAll() {
    App::OnAppPaused.Clear();
    App::OnAppQuit.Clear();
    ConsentFlow::OnConsentResult.Clear();
    ConsentFlow::OnAttResult.Clear();
    Ads::OnAdsInitComplete.Clear();
    Ads::OnBannerADStartLoad.Clear();
    Ads::OnBannerADLoaded.Clear();
    Ads::OnInterstitialADStartLoad.Clear();
    Ads::OnInterstitialADLoaded.Clear();
    Ads::OnInterstitialADFailed.Clear();
    Ads::OnInterstitialADClosed.Clear();
    Ads::OnRewardedADStartLoad.Clear();
    Ads::OnRewardedADLoaded.Clear();
    Ads::OnRewardADFailed.Clear();
    Ads::OnRewardADClosed.Clear();
    Remote::OnRemoteFetchComplete.Clear();
    SDK::OnFirebaseReady.Clear();
    SDK::OnOlvoServiceReady.Clear();
    SDK::OnOlvoUserAuthResult.Clear();
    SDK::OnFirebaseUserAuthResult.Clear();
    SDK::OnDebuggerDisplayed.Clear();
    SDK::OnDeeplinkCallback.Clear();
}

} // namespace Olvo
