// What the SDK needs of the platform's notifications: the permission status as text ("granted",
// "denied" or "not_determined"), the permission request whose answer comes later, and the push token
// that the messaging service hands out after a while. LocalNotificationAgent is the stand-in here.
#pragma once
#include <functional>
#include <string>

namespace engine {

class INotificationAgent {
public:
    virtual ~INotificationAgent() = default;
    virtual std::string Status() const = 0;
    virtual bool IsPermissionGranted() const = 0;
    // Asks the player; `done` gets the status on a later frame.
    virtual void RequestPermission(std::function<void(std::string status)> done) = 0;
    // `done` gets the push token on a later frame (once per process: later calls get the same token).
    virtual void FetchPushToken(std::function<void(std::string token)> done) = 0;
};

} // namespace engine
