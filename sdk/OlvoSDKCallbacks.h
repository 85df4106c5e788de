// The SDK's process-wide events (reached as OlvoSDK::Callbacks::<Group>): pause and quit, consent,
// advertisement life-cycle, remote-configuration fetches and service readiness. Subscribing appends a
// handler; unsubscribing removes the last equal one (same target and member function, or the same
// registered callable); a raise calls every handler in subscription order on the list as it was when
// the raise began. Main thread only; separate from the game's event bus.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {
// A forward declaration is enough because the events only pass a shared_ptr to the user; a handler
// that looks inside it needs the full type.
struct CloudUser;
}

namespace Olvo {

// One event with a fixed argument list: SdkEvent<bool> takes handlers of the form void(bool), and
// SdkEvent<> takes handlers without arguments.
template <class... A> class SdkEvent {
public:
    using Handler = engine::Delegate<void(A...)>;
    void Subscribe(const Handler& h) {
        // Empty handlers are dropped here, so Invoke can call each entry without testing it.
        // Duplicates are kept and are called once per subscription.
        if (h) _handlers.push_back(h);
    }
    void Unsubscribe(const Handler& h) {
        // Walks from the end down to index 0; the test before the decrement keeps the unsigned
        // index from being used below zero, also for an empty list. With handlers f, g, f,
        // removing f takes index 2 and leaves f, g. An unknown handler changes nothing.
        for (size_t i = _handlers.size(); i-- > 0;)
            if (_handlers[i] == h) {
                _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void Invoke(A... args) const {
        if (_handlers.empty()) return;
        // The copy lets a handler subscribe, unsubscribe or clear the event during the raise
        // without invalidating the loop. If f removes g while both are in the copy, g still runs
        // this time and is gone at the next raise; a handler added by f first runs then.
        const std::vector<Handler> snapshot = _handlers;
        // The arguments are passed as they are, not moved, because the same values go to the next
        // handler as well.
        for (const Handler& h : snapshot)
            h(args...);
    }
    size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    std::vector<Handler> _handlers;
};

// Groups of static events, used without creating an object. The inline statics give the whole
// program one list per event, whichever source file subscribes or raises.
struct OlvoSDKCallbacks {
    struct App {
        // StartAdService puts the advertisement pause handler on this event, so clearing the event
        // also cuts the advertisement service off from pauses until it is started again.
        static inline SdkEvent<bool> OnAppPaused;
        static inline SdkEvent<> OnAppQuit;
        static void InvokeOnAppPaused(bool paused) { OnAppPaused.Invoke(paused); }
        static void InvokeOnAppQuit() { OnAppQuit.Invoke(); }
    };
    struct ConsentFlow {
        // Raised by the consent step after it has called AdServiceHandler, so the service start
        // has been requested by then, though it need not have completed.
        static inline SdkEvent<int> OnConsentResult;
        static inline SdkEvent<int> OnAttResult;
        static void InvokeOnConsentResult(int code) { OnConsentResult.Invoke(code); }
        static void InvokeOnAttResult(int status) { OnAttResult.Invoke(status); }
    };
    struct Ads {
        // Raised once the facade counts as ready, so a handler can call the show and load methods
        // directly.
        static inline SdkEvent<> OnAdsInitComplete;
        static inline SdkEvent<std::string> OnBannerADStartLoad;
        static inline SdkEvent<> OnBannerADLoaded;
        static inline SdkEvent<std::string> OnInterstitialADStartLoad;
        static inline SdkEvent<> OnInterstitialADLoaded;
        static inline SdkEvent<> OnInterstitialADFailed;
        static inline SdkEvent<> OnInterstitialADClosed;
        static inline SdkEvent<std::string> OnRewardedADStartLoad;
        static inline SdkEvent<> OnRewardedADLoaded;
        // The RewardAD and RewardedAD names belong to the same advertisement type: the service's
        // onRewardedFailed and onRewardedClosed arrive at this event and the next.
        static inline SdkEvent<> OnRewardADFailed;
        static inline SdkEvent<> OnRewardADClosed;
        static void InvokeOnAdsInitComplete() { OnAdsInitComplete.Invoke(); }
        static void InvokeOnBannerADStartLoad(const std::string& unit) { OnBannerADStartLoad.Invoke(unit); }
        static void InvokeOnBannerADLoaded() { OnBannerADLoaded.Invoke(); }
        static void InvokeOnInterstitialADStartLoad(const std::string& unit) {
            OnInterstitialADStartLoad.Invoke(unit);
        }
        static void InvokeOnInterstitialADLoaded() { OnInterstitialADLoaded.Invoke(); }
        static void InvokeOnInterstitialADFailed() { OnInterstitialADFailed.Invoke(); }
        static void InvokeOnInterstitialADClosed() { OnInterstitialADClosed.Invoke(); }
        static void InvokeOnRewardedADStartLoad(const std::string& unit) {
            OnRewardedADStartLoad.Invoke(unit);
        }
        static void InvokeOnRewardedADLoaded() { OnRewardedADLoaded.Invoke(); }
        static void InvokeOnRewardADFailed() { OnRewardADFailed.Invoke(); }
        static void InvokeOnRewardADClosed() { OnRewardADClosed.Invoke(); }
    };
    struct Remote {
        static inline SdkEvent<bool> OnRemoteFetchComplete;
        static void InvokeOnRemoteFetchComplete(bool success) { OnRemoteFetchComplete.Invoke(success); }
    };
    struct SDK {
        // Init raises this first and OnOlvoServiceReady last within one deferred step, so a
        // handler subscribed in Init's completion callback still receives both.
        static inline SdkEvent<bool> OnFirebaseReady;
        static inline SdkEvent<> OnOlvoServiceReady;
        static inline SdkEvent<bool> OnOlvoUserAuthResult;
        static inline SdkEvent<bool, std::shared_ptr<engine::CloudUser>> OnFirebaseUserAuthResult;
        static inline SdkEvent<bool> OnDebuggerDisplayed;
        static inline SdkEvent<std::string> OnDeeplinkCallback;
        static void InvokeOnFirebaseReady(bool success) { OnFirebaseReady.Invoke(success); }
        static void InvokeOnOlvoServiceReady() { OnOlvoServiceReady.Invoke(); }
        static void InvokeOnOlvoUserAuthResult(bool success) { OnOlvoUserAuthResult.Invoke(success); }
        static void InvokeOnFirebaseAuthResult(bool success, std::shared_ptr<engine::CloudUser> user) {
            OnFirebaseUserAuthResult.Invoke(success, std::move(user));
        }
        static void InvokeOnDebuggerDisplayed(bool shown) { OnDebuggerDisplayed.Invoke(shown); }
        static void InvokeDeeplinkCallback(const std::string& link) { OnDeeplinkCallback.Invoke(link); }
    };

    // Every handler of every event removed (tests, a restart in the same process).
    static void ClearAll();
};

} // namespace Olvo
