/*
 * Connects the game's screens to the SDK facade. InitService installs the hooks, subscribes the
 * handlers and then starts the facade, after which control comes back through those handlers. An
 * interstitial offer passes a gate that combines player data, remote configuration and a timestamp
 * in LocalData. Dismissing the interstitial writes that timestamp and the next gate check reads
 * it, which is how the cool-down works. Both kinds of show send one bus event before the facade is
 * asked to show and a cancelling event from the failure path.
 */
#include "game/services/OlvoSDKService.h"

#include <algorithm>
#include <exception>

#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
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

namespace {
using Callbacks = Olvo::OlvoSDK::Callbacks;

// An event raised while the app has no event bus is dropped silently, so callers need no check of
// their own.
void Dispatch(const std::string& event) {
    if (EventKit* events = App::Event()) events->DispatchEvent(event);
}
} // namespace

// The subscriptions hold a raw `this`, so they have to go before the object does.
OlvoSDKService::~OlvoSDKService() {
    Unsubscribe();
}

// Everything above the `_initService` check runs on every call. Only the first call stores its
// `onFirebaseReady` and starts the SDK; a function passed to a later call is discarded.
void OlvoSDKService::InitService(std::function<void()> onFirebaseReady) {
    // The game data learns of the services only through these: its events and the reporter hook.
    GameAnalytics::ListenToPlayerData();
    // The lambda captures nothing, so the reporter does not depend on the lifetime of this
    // service.
    RemoteConfig::SetExceptionReporter(
        [](const std::exception& e, const std::string& log) { FirebaseUtil::LogException(e, log); });
    if (_initService) return;
    _initService = true;
    _onFirebaseReady = std::move(onFirebaseReady);
    // Subscribing comes before Init so that a callback raised while the SDK is starting already
    // finds its handler.
    Subscribe();
    // The builder takes the address of this map, so it is a named local that lives until Init has
    // returned, not a temporary.
    auto defaults = GetDefaultRemoteData();
    // Debug mode is not a separate switch: it is on exactly when the log level is Max.
    Olvo::OlvoSDKInitConfig config = Olvo::OlvoSDKInitConfig::Builder()
                                         .SetAutoRecordFinishedLevels(false)
                                         .SetUseCustomConsent(false)
                                         .SetAutoLoadWhenAdsReady(true)
                                         .SetDebugMode(Olvo::Log::Level() == Olvo::LogLevel::Max)
                                         .SetDefaultRemoteData(&defaults)
                                         .Build();
    Olvo::OlvoSDK::Init(config, nullptr);
}

void OlvoSDKService::Subscribe() {
    // The flag keeps a second call from registering each handler twice. A handler added to this
    // list needs its counterpart in Unsubscribe, with the same object and method pair.
    if (_subscribed) return;
    _subscribed = true;
    Callbacks::App::OnAppPaused.Subscribe({this, &OlvoSDKService::OnAppPaused});
    Callbacks::App::OnAppQuit.Subscribe({this, &OlvoSDKService::OnAppQuit});
    Callbacks::ConsentFlow::OnConsentResult.Subscribe({this, &OlvoSDKService::OnConsentResult});
    Callbacks::ConsentFlow::OnAttResult.Subscribe({this, &OlvoSDKService::OnAttResult});
    Callbacks::SDK::OnFirebaseReady.Subscribe({this, &OlvoSDKService::OnFirebaseReady});
    Callbacks::SDK::OnOlvoServiceReady.Subscribe({this, &OlvoSDKService::OnOlvoServiceReady});
    Callbacks::SDK::OnOlvoUserAuthResult.Subscribe({this, &OlvoSDKService::OnOlvoUserAuthResult});
    Callbacks::SDK::OnFirebaseUserAuthResult.Subscribe({this, &OlvoSDKService::OnFirebaseUserAuthResult});
    Callbacks::Ads::OnAdsInitComplete.Subscribe({this, &OlvoSDKService::OnAdsInitComplete});
    Callbacks::Ads::OnBannerADLoaded.Subscribe({this, &OlvoSDKService::OnBannerADLoaded});
    Callbacks::Ads::OnInterstitialADLoaded.Subscribe({this, &OlvoSDKService::OnInterstitialADLoaded});
    Callbacks::Ads::OnInterstitialADFailed.Subscribe({this, &OlvoSDKService::OnInterstitialADFailed});
    Callbacks::Ads::OnRewardedADLoaded.Subscribe({this, &OlvoSDKService::OnRewardedADLoaded});
    Callbacks::Ads::OnRewardADFailed.Subscribe({this, &OlvoSDKService::OnRewardADFailed});
    Callbacks::Remote::OnRemoteFetchComplete.Subscribe({this, &OlvoSDKService::OnRemoteFetchComplete});
}

void OlvoSDKService::Unsubscribe() {
    // Does nothing unless Subscribe has run, so the destructor may call it on a service that was
    // never initialised.
    if (!_subscribed) return;
    _subscribed = false;
    Callbacks::App::OnAppPaused.Unsubscribe({this, &OlvoSDKService::OnAppPaused});
    Callbacks::App::OnAppQuit.Unsubscribe({this, &OlvoSDKService::OnAppQuit});
    Callbacks::ConsentFlow::OnConsentResult.Unsubscribe({this, &OlvoSDKService::OnConsentResult});
    Callbacks::ConsentFlow::OnAttResult.Unsubscribe({this, &OlvoSDKService::OnAttResult});
    Callbacks::SDK::OnFirebaseReady.Unsubscribe({this, &OlvoSDKService::OnFirebaseReady});
    Callbacks::SDK::OnOlvoServiceReady.Unsubscribe({this, &OlvoSDKService::OnOlvoServiceReady});
    Callbacks::SDK::OnOlvoUserAuthResult.Unsubscribe({this, &OlvoSDKService::OnOlvoUserAuthResult});
    Callbacks::SDK::OnFirebaseUserAuthResult.Unsubscribe({this, &OlvoSDKService::OnFirebaseUserAuthResult});
    Callbacks::Ads::OnAdsInitComplete.Unsubscribe({this, &OlvoSDKService::OnAdsInitComplete});
    Callbacks::Ads::OnBannerADLoaded.Unsubscribe({this, &OlvoSDKService::OnBannerADLoaded});
    Callbacks::Ads::OnInterstitialADLoaded.Unsubscribe({this, &OlvoSDKService::OnInterstitialADLoaded});
    Callbacks::Ads::OnInterstitialADFailed.Unsubscribe({this, &OlvoSDKService::OnInterstitialADFailed});
    Callbacks::Ads::OnRewardedADLoaded.Unsubscribe({this, &OlvoSDKService::OnRewardedADLoaded});
    Callbacks::Ads::OnRewardADFailed.Unsubscribe({this, &OlvoSDKService::OnRewardADFailed});
    Callbacks::Remote::OnRemoteFetchComplete.Unsubscribe({this, &OlvoSDKService::OnRemoteFetchComplete});
}

void OlvoSDKService::OnFirebaseReady(bool success) {
    // A failed start is ignored here. The stored function is kept after it runs, so another
    // successful report would run it again.
    if (success && _onFirebaseReady) _onFirebaseReady();
}

void OlvoSDKService::OnAdsInitComplete() {
    Olvo::Log::I("[OlvoCallback][OnAdsInitComplete]");
}

void OlvoSDKService::OnBannerADLoaded() {
    Olvo::Log::I("[OlvoCallback][OnBannerADLoaded]");
    // Dropping the subscription makes this a one-time handler: later banner loads no longer reach
    // it and so do not call ShowBanner again.
    Callbacks::Ads::OnBannerADLoaded.Unsubscribe({this, &OlvoSDKService::OnBannerADLoaded});
    HasBannerADLoaded = true;
    Olvo::OlvoSDK::ShowBanner("");
}

void OlvoSDKService::OnRemoteFetchComplete(bool success) {
    if (!success) return;
    // Listeners run inside Dispatch, so an exception from one of them is caught here, logged and
    // reported instead of travelling up into the SDK's callback.
    try {
        Dispatch(GameConst::Event_FirebaseRemoteConfigFetchComplete);
        // Set after the dispatch: during the first successful fetch listeners still read false,
        // and a listener that throws leaves the flag as it was.
        IsFetchSuccess = true;
    } catch (const std::exception& e) {
        Olvo::Log::Exception(e.what());
        FirebaseUtil::LogException(e);
    }
}

// The checks stop at the first refusal, and each refusal logs its own reason. This is not a pure
// query: when the clock has gone backwards it also rewrites the stored interstitial time.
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
    // The configured level itself is enough: with `pass_level` 5, level 4 is refused and level 5
    // goes on.
    if (player.b_level < config->pass_level) {
        Olvo::Log::W("无法播放插屏 reason:未达到开启关卡 playerLevel:" + std::to_string(player.b_level) +
                     ", configLevel:" + std::to_string(config->pass_level));
        return false;
    }
    // With `cold_time` 60, a last show at 1000 and the clock at 1045, 45 have passed and the offer
    // is refused; from 1060 on it goes through.
    int passTime = GetInterADPassTime();
    if (passTime < config->cold_time) {
        if (passTime < 0) {
            Olvo::Log::W("无法播放插屏 reason:时间被调整，重置上次播放插屏时间");
            // A negative result means the stored time lies in the future, as after the device
            // clock was set back. Without the reset the gate would stay shut until the clock
            // caught up; with it, a full cool-down starts from now. This offer is still refused.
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
        // Category and counter are updated before the gate, so they cover refused offers too.
        _lastCategory = category;
        ++_offerCount;
        if (!IsCanShowInterAD()) {
            // The caller's flow continues through `callback`, so a refused offer has to run it as
            // well.
            if (callback) callback();
            return;
        }
        // Sent before the show, so that the cancelling event follows it even if the failure is
        // reported from within the show call.
        Dispatch(GameConst::Event_ShowADSwitch2Background);
        // Both closures hold their own copy of `callback`, since either one may be the one that
        // runs. Only the first updates the interstitial time, and it does so before `callback`, so
        // code there already sees the new cool-down.
        Olvo::OlvoSDK::ShowInterstitialAd(
            category,
            [callback] {
                LocalData::Instance().UpdateInterstitialTime(TimeUtil::GetCurrentTimeStamp());
                if (callback) callback();
            },
            [callback](std::string) {
                // Nothing covered the game: no cool-down, and the coming resume is the player's own.
                Dispatch(GameConst::Event_ShowADSwitch2BackgroundCancel);
                if (callback) callback();
            });
    } catch (const std::exception& e) {
        LogKit::E(e.what());
    }
}

void OlvoSDKService::TryShowRadAD(const std::string& category, std::function<void()> rewardCallback,
                                  std::function<void(std::string)> failedCallback) {
    try {
        // Readiness is the only condition: remove-ads flag, level and cool-down are not consulted,
        // and the interstitial counter and time stay untouched.
        if (Olvo::OlvoSDK::IsRewardAdReady()) {
            Dispatch(GameConst::Event_ShowADSwitch2Background);
            Olvo::OlvoSDK::ShowRewardAd(category, std::move(rewardCallback),
                                        [failedCallback = std::move(failedCallback)](std::string reason) {
                                            // A video that never showed leaves no warning behind; after
                                            // one that showed, the resume has already taken it.
                                            Dispatch(GameConst::Event_ShowADSwitch2BackgroundCancel);
                                            if (failedCallback) failedCallback(std::move(reason));
                                        });
        } else {
            TipUtil::ShowTip(ILUtil::Translate("tip/ad_no_ready"));
        }
    } catch (const std::exception& e) {
        LogKit::E(e.what());
    }
}

// Negative when the stored time is later than the current clock; IsCanShowInterAD relies on that
// sign.
int OlvoSDKService::GetInterADPassTime() {
    return static_cast<int>(TimeUtil::GetCurrentTimeStamp() -
                            LocalData::Instance().last_play_interstitial_time);
}

int OlvoSDKService::GetInterADColdRemainTime() {
    // A missing configuration counts as a cool-down of 0. With `cold_time` 60 and 45 passed the
    // result is 15; with 75 passed the difference is -15 and is raised to 0.
    auto config = RemoteConfig::GetConfig<GameInterADRemoteConfig>();
    int cold = config ? config->cold_time : 0;
    return std::max(0, cold - GetInterADPassTime());
}
