#include "sdk/OlvoSDK.h"

#include "engine/async/Task.h"
#include "engine/cloud/RemoteConfigService.h"
#include "engine/core/AppConfig.h"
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

void OlvoSDK::ShowBanner(const std::string& placement) {
    _bannerRequest = 1;
    engine::Debug::Log(Tag + " ShowBanner: " + placement);
}

void OlvoSDK::HideBanner() {
    _bannerRequest = -1;
    engine::Debug::Log(Tag + " HideBanner");
}

namespace {
const std::string kRewardedSetting = "ads.rewardedResult";

std::string RewardedOutcome() {
    return engine::AppConfig::GetString(kRewardedSetting, "granted");
}

engine::Task<void> PlayRewardedVideo(std::function<void()> onRewarded,
                                     std::function<void(std::string)> onFailed, bool granted) {
    co_await engine::Delay(OlvoSDK::RewardedSeconds);
    if (granted) {
        if (onRewarded) onRewarded();
    } else if (onFailed) {
        onFailed("the video was closed before its end");
    }
}
} // namespace

bool OlvoSDK::IsRewardAdReady() {
    return RewardedOutcome() != "unavailable";
}

void OlvoSDK::LoadRewardAd() {
    engine::Debug::Log(Tag + " LoadRewardAd");
}

void OlvoSDK::ShowRewardAd(const std::string& placement, std::function<void()> onRewarded,
                           std::function<void(std::string)> onFailed) {
    if (!IsRewardAdReady()) {
        engine::Debug::LogError(Tag + " RewardAd is not ready. Call <OlvoSDk.LoadRewardAd> again.");
        LoadRewardAd();
        return;
    }
    const std::string outcome = RewardedOutcome();
    if (outcome != "granted" && outcome != "refused")
        engine::Debug::LogWarning(Tag + " " + kRewardedSetting + " \"" + outcome +
                                  "\" is not granted, refused or unavailable; the video is refused");
    _lastRewardPlacement = placement;
    engine::Debug::Log(Tag + " ShowRewardAd: " + placement);
    PlayRewardedVideo(std::move(onRewarded), std::move(onFailed), outcome == "granted").Forget();
}

void OlvoSDK::SetScreen(const std::string& screen, const std::string& extra) {
    _currentScreen = screen;
    engine::Debug::Log(Tag + " SetScreen: " + screen + " " + extra);
}

void OlvoSDK::ShowRating() {
    ++_ratingRequests;
    engine::Debug::Log(Tag + " ShowRating");
}

} // namespace Olvo
