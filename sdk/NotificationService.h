// The SDK core's notification permission over the platform's notifications (engine::INotificationAgent;
// the local stand-in unless another is set), and the push-token fetch, started once per process. The
// status is a text: "granted", "denied" or "not_determined". Main thread only.
#pragma once
#include <functional>
#include <string>

#include "engine/cloud/INotificationAgent.h"

namespace Olvo {

class NotificationService {
public:
    static void Initialize();
    static std::string GetStatus();
    static bool IsPermissionGranted();
    static void RequestPermission(std::function<void(std::string)> callback);
    // The first call asks the messaging service for the push token and stores it (QZT_PUSH_TOKEN);
    // later calls do nothing.
    static void StartPushTokenFetch();
    static bool PushTokenFetchStarted() { return _tokenFetchStarted; }

    static void SetAgent(engine::INotificationAgent* agent) { _agent = agent; }
    // None: the platform has no notification agent (the status answers "denied").
    static void RemoveAgent() { _missing = true; }
    static void Reset();

private:
    static engine::INotificationAgent* Agent();
    static inline engine::INotificationAgent* _agent = nullptr;
    static inline bool _missing = false;
    static inline bool _initialized = false;
    static inline bool _tokenFetchStarted = false;
};

} // namespace Olvo
