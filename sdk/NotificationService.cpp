#include "sdk/NotificationService.h"

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/LocalNotificationAgent.h"
#include "engine/core/Debug.h"
#include "engine/platform/PrefsStore.h"

namespace Olvo {

namespace {
const std::string kMissing = "[SDK][Noti] --- Agent is missing, return default status: ";
}

engine::INotificationAgent* NotificationService::Agent() {
    if (_missing) return nullptr;
    return _agent ? _agent : &engine::LocalNotificationAgent::Instance();
}

void NotificationService::Initialize() {
    _initialized = Agent() != nullptr;
}

std::string NotificationService::GetStatus() {
    if (!_initialized) Initialize();
    engine::INotificationAgent* agent = Agent();
    if (!agent) {
        engine::Debug::LogError(kMissing + "denied");
        return "denied";
    }
    return agent->Status();
}

bool NotificationService::IsPermissionGranted() {
    engine::INotificationAgent* agent = Agent();
    return agent && agent->IsPermissionGranted();
}

void NotificationService::RequestPermission(std::function<void(std::string)> callback) {
    engine::INotificationAgent* agent = Agent();
    if (!agent) {
        engine::Debug::LogError(kMissing + "denied");
        engine::cloud::Later([callback = std::move(callback)] {
            if (callback) callback("denied");
        });
        return;
    }
    agent->RequestPermission(std::move(callback));
}

void NotificationService::StartPushTokenFetch() {
    if (_tokenFetchStarted) return;
    _tokenFetchStarted = true;
    engine::INotificationAgent* agent = Agent();
    if (!agent) return;
    agent->FetchPushToken([](std::string token) {
        engine::PrefsStore::SetString("QZT_PUSH_TOKEN", token);
        engine::Debug::Log("[SDK][Noti] --- Push token: " + engine::cloud::MaskId(token));
    });
}

void NotificationService::Reset() {
    _agent = nullptr;
    _missing = _initialized = _tokenFetchStarted = false;
}

} // namespace Olvo
