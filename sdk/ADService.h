// The SDK core's advertisement service over a mediation platform (engine::IAdMediation; the local
// stand-in unless another is set): it starts the platform, loads the three units, retries failed loads
// after doubling delays with a ceiling on the delay and on the count, reloads a full-screen unit once
// it has been shown or has failed to show, and turns the platform's answers into the facade's hooks
// and the callers' actions. A rewarded advertisement pays only when it was watched to its end: the
// reward action then runs when it closes, otherwise the fail action with the reason. One instance per
// process; main thread only.
#pragma once
#include <functional>
#include <string>

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/IAdMediation.h"
#include "sdk/ADSetting.h"
#include "sdk/AdsInitOptions.h"

namespace Olvo {

template <class T> class ADServiceBase {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
    virtual ~ADServiceBase() = default;

    virtual void HideBanner() = 0;
    virtual bool IsInterstitialADReady() = 0;
    virtual void StartService(std::function<void()> callback, const AdsInitSpec& initSpec) = 0;
    virtual void InitService() = 0;
    virtual void OnMaxSdkReady() = 0;
    virtual void RequestBannerAD() = 0;
    virtual void ShowBanner(const std::string& category) = 0;
    virtual void RequestInterstitialAD() = 0;
    virtual void ShowInterstitialAD(const std::string& category, std::function<void()> dismissAction) = 0;
    virtual void OnInterstitialLoaded() = 0;
    virtual void OnInterstitialFailed(const std::string& error) = 0;
    virtual void OnInterstitialFailedToDisplay(const std::string& error) = 0;
    virtual void OnInterstitialDisplayed() = 0;
    virtual void OnInterstitialClicked() = 0;
    virtual void OnInterstitialDismissed() = 0;
    virtual void RequestRewardedAD() = 0;
    virtual bool IsRewardedADReady() = 0;
    virtual void ShowRewardedAD(const std::string& category, std::function<void()> rewardAction,
                                std::function<void(std::string)> failAction,
                                std::function<void()> dismissAction) = 0;
    virtual void OnRewardedLoaded() = 0;
    virtual void OnRewardedFailed(const std::string& error) = 0;
    virtual void OnRewardedFailedToDisplay(const std::string& error) = 0;
    virtual void OnRewardedDisplayed() = 0;
    virtual void OnRewardedClicked() = 0;
    virtual void OnRewardedDismissed() = 0;
    virtual void OnRewardedReceived() = 0;
    virtual std::string GetRewardedID() = 0;
    virtual std::string GetInterstitialID() = 0;
    virtual std::string GetBannerID() = 0;

    // The notification hooks the facade sets (start-load hooks get the unit id).
    std::function<void(std::string)> onBannerStartLoad;
    std::function<void()> onBannerLoaded;
    std::function<void(std::string)> onInterstitialStartLoad;
    std::function<void()> onInterstitialLoaded, onInterstitialFailed, onInterstitialClosed;
    std::function<void(std::string)> onRewardedStartLoad;
    std::function<void()> onRewardedLoaded, onRewardedFailed, onRewardedClosed;
};

class ADService final : public ADServiceBase<ADService> {
public:
    // Load retries: 2 s, 4 s, 8 s ... at most MaxRetryDelaySeconds apart and MaxLoadRetries times in a
    // row; a later request (a show that found nothing ready) starts the count again.
    static constexpr double RetryBaseSeconds = 2.0;
    static constexpr double MaxRetryDelaySeconds = 64.0;
    static constexpr int MaxLoadRetries = 6;

    void HideBanner() override;
    bool IsInterstitialADReady() override;
    void StartService(std::function<void()> callback, const AdsInitSpec& initSpec) override;
    void InitService() override;
    void OnMaxSdkReady() override;
    void RequestBannerAD() override;
    void ShowBanner(const std::string& category) override;
    void RequestInterstitialAD() override;
    void ShowInterstitialAD(const std::string& category, std::function<void()> dismissAction) override;
    // The same, with the action run instead of the dismiss action when the advertisement cannot show.
    void ShowInterstitialAD(const std::string& category, std::function<void()> dismissAction,
                            std::function<void(std::string)> displayFailedAction);
    void OnInterstitialLoaded() override;
    void OnInterstitialFailed(const std::string& error) override;
    void OnInterstitialFailedToDisplay(const std::string& error) override;
    void OnInterstitialDisplayed() override;
    void OnInterstitialClicked() override;
    void OnInterstitialDismissed() override;
    void RequestRewardedAD() override;
    bool IsRewardedADReady() override;
    void ShowRewardedAD(const std::string& category, std::function<void()> rewardAction,
                        std::function<void(std::string)> failAction,
                        std::function<void()> dismissAction) override;
    void OnRewardedLoaded() override;
    void OnRewardedFailed(const std::string& error) override;
    void OnRewardedFailedToDisplay(const std::string& error) override;
    void OnRewardedDisplayed() override;
    void OnRewardedClicked() override;
    void OnRewardedDismissed() override;
    void OnRewardedReceived() override;
    std::string GetRewardedID() override;
    std::string GetInterstitialID() override;
    std::string GetBannerID() override;

    bool IsInitialized() const;
    // Pause relay: a visible banner stops refreshing while the game is paused and starts again after.
    void OnAppPaused(bool paused);
    void SetBannerAutoRefresh(bool enabled, const std::string& adUnitId);
    void SetBannerBackgroundColor(const engine::Color& color);
    void ShowMaxDebugPanel();
    bool IsBannerVisible() const;
    // A full-screen advertisement was asked to show and has not closed or failed yet.
    bool IsShowingFullScreen() const { return _interShowing || _rewardShowing; }
    // A new request from the game: the retry counts start again.
    void ResetRetries() {
        _interRetry.Reset();
        _rewardRetry.Reset();
    }
    // Retries made since the last successful load of the unit's format.
    int InterstitialRetries() const { return _interRetry.Attempts(); }
    int RewardedRetries() const { return _rewardRetry.Attempts(); }

    // The platform in use (the local stand-in by default); tests and a real client set another.
    void SetMediation(engine::IAdMediation* mediation) { _mediation = mediation; }
    engine::IAdMediation& Mediation();
    // Forgets the start, the pending actions and the retry counts (tests).
    void Reset();

private:
    void ScheduleRetry(engine::cloud::Backoff& backoff, const char* what, void (ADService::*request)());

    engine::IAdMediation* _mediation = nullptr;
    AdsInitSpec _spec;
    ADSetting _ids;
    std::function<void()> _startCallback;
    bool _starting = false;
    bool _bannerRequested = false;
    engine::cloud::Backoff _interRetry{RetryBaseSeconds, MaxRetryDelaySeconds, MaxLoadRetries};
    engine::cloud::Backoff _rewardRetry{RetryBaseSeconds, MaxRetryDelaySeconds, MaxLoadRetries};
    bool _interRetryPending = false, _rewardRetryPending = false;
    int _generation = 0;
    // The show in progress.
    bool _interShowing = false, _rewardShowing = false;
    std::function<void()> _interDismiss;
    std::function<void(std::string)> _interDisplayFailed;
    std::function<void()> _rewardAction, _rewardDismiss;
    std::function<void(std::string)> _rewardFail;
    bool _rewardEarned = false;
    std::string _interCategory, _rewardCategory;
};

} // namespace Olvo
