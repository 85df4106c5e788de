// The notifications stand-in, answered from settings after a delay: "notifications.permission" is the
// status before the player was asked ("not_determined" by default), "notifications.answer" what the
// player answers when asked ("granted" by default), "notifications.delaySeconds" how long the answer
// takes; "push.token" is the token the messaging service hands out ("" makes a random one) after
// "push.delaySeconds". An answer given is kept for the rest of the run, as the system keeps it.
#pragma once
#include <string>

#include "engine/cloud/INotificationAgent.h"

namespace engine {

class LocalNotificationAgent : public INotificationAgent {
public:
    static LocalNotificationAgent& Instance();

    std::string Status() const override;
    bool IsPermissionGranted() const override { return Status() == "granted"; }
    void RequestPermission(std::function<void(std::string)> done) override;
    void FetchPushToken(std::function<void(std::string)> done) override;

    int RequestCount() const { return _requests; }
    void Reset();

private:
    LocalNotificationAgent() = default;
    std::string _answer; // "" until the player answered in this run
    std::string _token;
    int _requests = 0;
};

} // namespace engine
