/*
 * Runs the advertisement units as a cycle on top of the mediation platform. InitService hands the
 * platform one listener, which routes each answer by format to the matching On... method. For a
 * full-screen unit the path is request, load, show, then closed or failed to display, and the last
 * step requests the next one; a failed load goes through ScheduleRetry instead. A show keeps its
 * caller's actions in members until its outcome arrives, with one set per format. A generation
 * number shared by the listener and the retry timers lets Reset silence everything that was
 * started earlier.
 */
#include "sdk/ADService.h"

#include "engine/cloud/LocalAdMediation.h"
#include "engine/core/Debug.h"

namespace Olvo {

namespace {
using engine::AdFormat;
const std::string kTag = "[SDK][AD] ";

void Info(const std::string& message) {
    engine::Debug::Log(kTag + message);
}

// Calling an empty std::function throws std::bad_function_call; this check is what makes the hooks
// and actions optional.
template <class F, class... A> void Call(const F& f, A&&... args) {
    if (f) f(std::forward<A>(args)...);
}
} // namespace

// Chosen anew on each call, so SetMediation takes effect at once. The listener, however, goes only
// to the platform in use when InitService runs, so set another one before the start.
engine::IAdMediation& ADService::Mediation() {
    return _mediation ? *_mediation : engine::LocalAdMediation::Instance();
}

// The cast is needed only because Mediation() is not const; no member is changed here.
bool ADService::IsInitialized() const {
    return const_cast<ADService*>(this)->Mediation().IsInitialized();
}

std::string ADService::GetBannerID() {
    return _ids.BannerId();
}
std::string ADService::GetInterstitialID() {
    return _ids.InterstitialId();
}
std::string ADService::GetRewardedID() {
    return _ids.RewardedId();
}

// The spec is stored first because InitService reads it. A repeated call replaces spec and
// callback but does not initialise the platform again.
void ADService::StartService(std::function<void()> callback, const AdsInitSpec& initSpec) {
    _spec = initSpec;
    _startCallback = std::move(callback);
    InitService();
}

void ADService::InitService() {
    // Stays set after the start has finished; only Reset allows another one.
    if (_starting) return;
    _starting = true;
    _ids = ADSetting::Read();
    SetBannerBackgroundColor(engine::Color::FromHex(_spec.bannerColorHex.c_str()));
    Info("StartService: banner " + engine::cloud::MaskId(_ids.BannerId()) + ", interstitial " +
         engine::cloud::MaskId(_ids.InterstitialId()) + ", rewarded " +
         engine::cloud::MaskId(_ids.RewardedId()) + (_spec.isDebug ? ", debug" : ""));
    engine::AdMediationListener l;
    const int generation = _generation;
    // Tells whether the start that created this listener is still the current one. A listener made
    // in generation 0 goes quiet once Reset raises `_generation` to 1, even if the platform still
    // holds it.
    auto live = [this, generation] { return generation == _generation; };
    l.onInitialized = [this, live] {
        if (live()) OnMaxSdkReady();
    };
    l.onLoaded = [this, live](AdFormat f, const std::string&) {
        if (!live()) return;
        // Routing goes by format alone; the unit id that comes with the answer is ignored.
        if (f == AdFormat::Interstitial) OnInterstitialLoaded();
        if (f == AdFormat::Rewarded) OnRewardedLoaded();
        if (f == AdFormat::Banner) Call(onBannerLoaded);
    };
    l.onLoadFailed = [this, live](AdFormat f, const std::string&, const std::string& error) {
        if (!live()) return;
        if (f == AdFormat::Interstitial) OnInterstitialFailed(error);
        if (f == AdFormat::Rewarded) OnRewardedFailed(error);
        if (f == AdFormat::Banner) Info("banner load failed: " + error);
    };
    l.onDisplayFailed = [this, live](AdFormat f, const std::string&, const std::string& error) {
        if (!live()) return;
        if (f == AdFormat::Interstitial) OnInterstitialFailedToDisplay(error);
        if (f == AdFormat::Rewarded) OnRewardedFailedToDisplay(error);
    };
    l.onDisplayed = [this, live](AdFormat f, const std::string&) {
        if (!live()) return;
        if (f == AdFormat::Interstitial) OnInterstitialDisplayed();
        if (f == AdFormat::Rewarded) OnRewardedDisplayed();
    };
    l.onClicked = [this, live](AdFormat f, const std::string&) {
        if (!live()) return;
        if (f == AdFormat::Interstitial) OnInterstitialClicked();
        if (f == AdFormat::Rewarded) OnRewardedClicked();
    };
    l.onHidden = [this, live](AdFormat f, const std::string&) {
        if (!live()) return;
        if (f == AdFormat::Interstitial) OnInterstitialDismissed();
        if (f == AdFormat::Rewarded) OnRewardedDismissed();
    };
    l.onRewardReceived = [this, live](const std::string&) {
        if (live()) OnRewardedReceived();
    };
    // Comes last because the platform may answer from within this call, and by then the ids and
    // the full listener have to be in place.
    Mediation().Initialize(_ids.SDK_KEY, std::move(l));
}

void ADService::OnMaxSdkReady() {
    Info("mediation ready");
    // Without `autoLoad` nothing is requested here and the first requests must come from outside.
    // The start callback runs in both cases, after any automatic requests have gone out.
    if (_spec.autoLoad) {
        if (_spec.loadBanner) RequestBannerAD();
        if (_spec.loadInterstitial) RequestInterstitialAD();
        if (_spec.loadRewarded) RequestRewardedAD();
    }
    Call(_startCallback);
}

// ------------------------------------------------------------------ banner

void ADService::RequestBannerAD() {
    // A request before initialisation is dropped, not queued. The flag below stays false then, so
    // a later ShowBanner still makes the request.
    if (!IsInitialized()) return;
    _bannerRequested = true;
    Call(onBannerStartLoad, GetBannerID());
    Mediation().Load(AdFormat::Banner, GetBannerID());
}

void ADService::ShowBanner(const std::string& category) {
    if (!IsInitialized()) return;
    // Covers a start without automatic banner loading: the first show makes the request, later
    // ones reuse it.
    if (!_bannerRequested) RequestBannerAD();
    Mediation().ShowBanner(GetBannerID(), category);
    Mediation().SetBannerAutoRefresh(GetBannerID(), true);
}

void ADService::HideBanner() {
    Mediation().HideBanner(GetBannerID());
    // Counterpart of ShowBanner, which turns refreshing on; a hidden banner is left with
    // refreshing off.
    Mediation().SetBannerAutoRefresh(GetBannerID(), false);
}

bool ADService::IsBannerVisible() const {
    return const_cast<ADService*>(this)->Mediation().IsBannerVisible(
        const_cast<ADService*>(this)->GetBannerID());
}

void ADService::SetBannerAutoRefresh(bool enabled, const std::string& adUnitId) {
    // An empty id selects the configured banner unit.
    Mediation().SetBannerAutoRefresh(adUnitId.empty() ? GetBannerID() : adUnitId, enabled);
}

void ADService::SetBannerBackgroundColor(const engine::Color& color) {
    Mediation().SetBannerBackgroundColor(color);
}

void ADService::OnAppPaused(bool paused) {
    // The visibility check keeps a resume from switching refreshing back on for a banner that
    // HideBanner has stopped.
    if (!IsInitialized() || !IsBannerVisible()) return;
    SetBannerAutoRefresh(!paused, "");
}

void ADService::ShowMaxDebugPanel() {
    Mediation().ShowDebugger();
}

// ------------------------------------------------------------------ retries

void ADService::ScheduleRetry(engine::cloud::Backoff& backoff, const char* what,
                              void (ADService::*request)()) {
    // The backoff is recognised by its address: `_interRetry` selects the interstitial flag,
    // anything else the rewarded one. A third format would need its own case here.
    bool& pending = &backoff == &_interRetry ? _interRetryPending : _rewardRetryPending;
    // One timer per format: a failure that arrives while a retry is waiting neither adds a timer
    // nor uses up an attempt.
    if (pending) return;
    const double delay = backoff.NextDelay();
    // A negative delay means the retries are used up. With the header's constants the waits are 2,
    // 4, 8, 16, 32 and 64 s, 126 s in all, before this branch is reached.
    if (delay < 0) {
        Info(std::string(what) + " load failed " + std::to_string(backoff.Attempts()) +
             " times in a row; no more retries until the next request");
        return;
    }
    Info(std::string(what) + " load retry " + std::to_string(backoff.Attempts()) + " in " +
         std::to_string(static_cast<int>(delay)) + " s");
    pending = true;
    // Capturing `pending` by reference is valid after this function returns because it refers to a
    // member, not to a local.
    engine::cloud::Later(
        [this, request, &pending, generation = _generation] {
            // Tested before the flag is touched: a timer from before a Reset must not clear the
            // flag of a newer timer or start a load.
            if (generation != _generation) return;
            // Cleared before the request, because a load that fails at once comes back to
            // ScheduleRetry and would be turned away by a flag still set.
            pending = false;
            (this->*request)();
        },
        delay);
}

// ------------------------------------------------------------------ interstitial

void ADService::RequestInterstitialAD() {
    if (!IsInitialized()) return;
    // The hook runs before the load, so the start is reported ahead of any result.
    Call(onInterstitialStartLoad, GetInterstitialID());
    Mediation().Load(AdFormat::Interstitial, GetInterstitialID());
}

bool ADService::IsInterstitialADReady() {
    return IsInitialized() && Mediation().IsReady(AdFormat::Interstitial, GetInterstitialID());
}

void ADService::ShowInterstitialAD(const std::string& category, std::function<void()> dismissAction) {
    // With no separate failure action, a failed display runs `dismissAction`, so the caller
    // continues either way.
    ShowInterstitialAD(category, std::move(dismissAction), nullptr);
}

void ADService::ShowInterstitialAD(const std::string& category, std::function<void()> dismissAction,
                                   std::function<void(std::string)> displayFailedAction) {
    // Everything about the show is stored before Show is called, since the platform may report the
    // outcome from within that call.
    _interCategory = category;
    _interDismiss = std::move(dismissAction);
    _interDisplayFailed = std::move(displayFailedAction);
    _interShowing = true;
    Mediation().Show(AdFormat::Interstitial, GetInterstitialID(), category);
}

void ADService::OnInterstitialLoaded() {
    // A successful load ends the streak, so the next failure waits the shortest delay again.
    _interRetry.Reset();
    Call(onInterstitialLoaded);
}

void ADService::OnInterstitialFailed(const std::string& error) {
    Info("interstitial load failed: " + error);
    // Runs for each failed load, retries included, not just when the retries are used up.
    Call(onInterstitialFailed);
    ScheduleRetry(_interRetry, "interstitial", &ADService::RequestInterstitialAD);
}

void ADService::OnInterstitialFailedToDisplay(const std::string& error) {
    Info("interstitial " + _interCategory + " failed to display: " + error);
    _interShowing = false;
    // The actions are moved out and the members cleared before either runs, because an action may
    // start another show and store new ones, which clearing afterwards would wipe. The explicit
    // nullptr is needed since a moved-from std::function has an unspecified state.
    auto failed = std::move(_interDisplayFailed);
    auto dismiss = std::move(_interDismiss);
    _interDisplayFailed = nullptr;
    _interDismiss = nullptr;
    // The caller's continuation runs either way; one that can tell a failure apart is told so.
    if (failed)
        failed(error);
    else
        Call(dismiss);
    _interRetry.Reset();
    RequestInterstitialAD();
}

void ADService::OnInterstitialDisplayed() {
    Info("interstitial " + _interCategory + " displayed");
}

void ADService::OnInterstitialClicked() {
    Info("interstitial " + _interCategory + " clicked");
}

void ADService::OnInterstitialDismissed() {
    // Cleared first, so an action that asks IsShowingFullScreen no longer counts this
    // interstitial.
    _interShowing = false;
    auto dismiss = std::move(_interDismiss);
    _interDismiss = nullptr;
    _interDisplayFailed = nullptr;
    Call(dismiss);
    // Runs only after a real dismissal; a failed display does not raise the closed hook.
    Call(onInterstitialClosed);
    _interRetry.Reset();
    RequestInterstitialAD();
}

// ------------------------------------------------------------------ rewarded

void ADService::RequestRewardedAD() {
    if (!IsInitialized()) return;
    Call(onRewardedStartLoad, GetRewardedID());
    Mediation().Load(AdFormat::Rewarded, GetRewardedID());
}

bool ADService::IsRewardedADReady() {
    return IsInitialized() && Mediation().IsReady(AdFormat::Rewarded, GetRewardedID());
}

void ADService::ShowRewardedAD(const std::string& category, std::function<void()> rewardAction,
                               std::function<void(std::string)> failAction,
                               std::function<void()> dismissAction) {
    _rewardCategory = category;
    _rewardAction = std::move(rewardAction);
    _rewardFail = std::move(failAction);
    _rewardDismiss = std::move(dismissAction);
    // Each show starts unearned, so a reward from an earlier video cannot pay for this one.
    _rewardEarned = false;
    _rewardShowing = true;
    Mediation().Show(AdFormat::Rewarded, GetRewardedID(), category);
}

void ADService::OnRewardedLoaded() {
    _rewardRetry.Reset();
    Call(onRewardedLoaded);
}

void ADService::OnRewardedFailed(const std::string& error) {
    Info("rewarded load failed: " + error);
    Call(onRewardedFailed);
    ScheduleRetry(_rewardRetry, "rewarded", &ADService::RequestRewardedAD);
}

void ADService::OnRewardedFailedToDisplay(const std::string& error) {
    Info("rewarded " + _rewardCategory + " failed to display: " + error);
    _rewardShowing = false;
    auto fail = std::move(_rewardFail);
    // Reward and dismiss actions are dropped without running: a video that could not be displayed
    // reports through the fail action alone.
    _rewardAction = nullptr;
    _rewardFail = nullptr;
    _rewardDismiss = nullptr;
    Call(fail, error);
    _rewardRetry.Reset();
    RequestRewardedAD();
}

void ADService::OnRewardedDisplayed() {
    Info("rewarded " + _rewardCategory + " displayed");
}

void ADService::OnRewardedClicked() {
    Info("rewarded " + _rewardCategory + " clicked");
}

void ADService::OnRewardedReceived() {
    Info("rewarded " + _rewardCategory + " watched to the end");
    // Only notes the reward; the caller's action waits for OnRewardedDismissed. The platform
    // therefore has to report the reward before it reports the close.
    _rewardEarned = true;
}

void ADService::OnRewardedDismissed() {
    _rewardShowing = false;
    auto reward = std::move(_rewardAction);
    auto fail = std::move(_rewardFail);
    auto dismiss = std::move(_rewardDismiss);
    _rewardAction = nullptr;
    _rewardFail = nullptr;
    _rewardDismiss = nullptr;
    // Exactly one branch is taken: reward received and then hidden runs `reward`, hidden alone
    // runs `fail`. The dismiss action and the closed hook follow in both cases.
    if (_rewardEarned)
        Call(reward);
    else
        Call(fail, std::string("the video was closed before its end"));
    _rewardEarned = false;
    Call(dismiss);
    Call(onRewardedClosed);
    _rewardRetry.Reset();
    RequestRewardedAD();
}

void ADService::Reset() {
    // Makes callbacks of the earlier start stale before any state is cleared. The chosen mediation
    // stays set, and the unit ids are read again by the next InitService.
    ++_generation;
    _spec = AdsInitSpec{};
    _startCallback = nullptr;
    _starting = _bannerRequested = false;
    _interRetry.Reset();
    _rewardRetry.Reset();
    // Must be cleared here: timers from before the Reset return early without touching their flag,
    // and one left set would block all further retries of that format.
    _interRetryPending = _rewardRetryPending = false;
    _interShowing = _rewardShowing = _rewardEarned = false;
    _interDismiss = nullptr;
    _interDisplayFailed = nullptr;
    _rewardAction = _rewardDismiss = nullptr;
    _rewardFail = nullptr;
    // The facade's hooks go too, so they have to be set again before the next start.
    onBannerStartLoad = onInterstitialStartLoad = onRewardedStartLoad = nullptr;
    onBannerLoaded = onInterstitialLoaded = onInterstitialFailed = onInterstitialClosed = nullptr;
    onRewardedLoaded = onRewardedFailed = onRewardedClosed = nullptr;
}

} // namespace Olvo
