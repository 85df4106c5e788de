#include "game/services/OlvoSDKService.h"

#include <algorithm>
#include <exception>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "game/data/CoroutineUtil.h"
#include "game/data/GameConst.h"
#include "game/data/GameInterADRemoteConfig.h"
#include "game/data/ILUtil.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerData.h"
#include "game/data/RemoteConfig.h"
#include "game/data/TimeUtil.h"
#include "game/data/TipUtil.h"
#include "game/services/FirebaseUtil.h"
#include "game/services/GameAnalytics.h"
#include "sdk/Log.h"
#include "sdk/OlvoSDK.h"

void OlvoSDKService::InitService(std::function<void()> onFirebaseReady) {
    // The game data learns of the services only through these: its events and the reporter hook.
    GameAnalytics::ListenToPlayerData();
    RemoteConfig::SetExceptionReporter(
        [](const std::exception& e, const std::string& log) { FirebaseUtil::LogException(e, log); });
    if (_initService) return;
    _initService = true;
    _onFirebaseReady = std::move(onFirebaseReady);
    // The cloud suite's ready report: on the next frame, as a started suite would send it.
    CoroutineUtil::Instance()->StartDelayed(1, [] {
        if (!OlvoSDKService::HasInstance()) return;
        auto& service = OlvoSDKService::Instance();
        if (service._onFirebaseReady) service._onFirebaseReady();
    });
}

bool OlvoSDKService::IsCanShowInterAD() {
    const PlayerData& player = PlayerData::Instance();
    if (player.is_remove_ad) {
        Olvo::Log::I("去广告用户,不需要播放插屏广告");
        return false;
    }
    auto config = RemoteConfig::GetConfig<GameInterADRemoteConfig>();
    if (!config) {
        Olvo::Log::W("无法播放插屏 reason:广告配置不存在");
        return false;
    }
    if (!config->enable) {
        Olvo::Log::W("无法播放插屏 reason:广告配置未开启");
        return false;
    }
    if (player.b_level < config->pass_level) {
        Olvo::Log::W("无法播放插屏 reason:未达到开启关卡 playerLevel:" + std::to_string(player.b_level) +
                     ", configLevel:" + std::to_string(config->pass_level));
        return false;
    }
    int passTime = GetInterADPassTime();
    if (passTime < config->cold_time) {
        if (passTime < 0) {
            Olvo::Log::W("无法播放插屏 reason:时间被调整，重置上次播放插屏时间");
            LocalData::Instance().UpdateInterstitialTime(TimeUtil::GetCurrentTimeStamp());
        } else {
            Olvo::Log::W("无法播放插屏 reason:冷却时间未到");
        }
        return false;
    }
    if (!Olvo::OlvoSDK::IsAdsReady()) {
        Olvo::Log::W("无法播放插屏 reason:广告未初始化好");
        return false;
    }
    if (!Olvo::OlvoSDK::IsInterstitialAdReady()) {
        Olvo::Log::W("无法播放插屏 reason:广告未准备好");
        return false;
    }
    return true;
}

void OlvoSDKService::TryShowInterAD(const std::string& category, std::function<void()> callback) {
    try {
        _lastCategory = category;
        ++_offerCount;
        // No advertisement can be shown yet, so an allowed offer ends the same way as a refused one.
        IsCanShowInterAD();
        if (callback) callback();
    } catch (const std::exception& e) {
        LogKit::E(e.what());
    }
}

void OlvoSDKService::TryShowRadAD(const std::string& category, std::function<void()> rewardCallback,
                                  std::function<void(std::string)> failedCallback) {
    try {
        if (Olvo::OlvoSDK::IsRewardAdReady()) {
            if (EventKit* events = App::Event())
                events->DispatchEvent(GameConst::Event_ShowADSwitch2Background);
            Olvo::OlvoSDK::ShowRewardAd(category, std::move(rewardCallback), std::move(failedCallback));
        } else {
            TipUtil::ShowTip(ILUtil::Translate("tip/ad_no_ready"));
        }
    } catch (const std::exception& e) {
        LogKit::E(e.what());
    }
}

int OlvoSDKService::GetInterADPassTime() {
    return static_cast<int>(TimeUtil::GetCurrentTimeStamp() -
                            LocalData::Instance().last_play_interstitial_time);
}

int OlvoSDKService::GetInterADColdRemainTime() {
    auto config = RemoteConfig::GetConfig<GameInterADRemoteConfig>();
    int cold = config ? config->cold_time : 0;
    return std::max(0, cold - GetInterADPassTime());
}
