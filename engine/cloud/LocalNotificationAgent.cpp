/*
 * Answers permission and push-token requests from the settings, each through a delayed callback.
 * The first permission request to complete fixes _answer, which from then on outranks the setting
 * in Status; the token is fixed in the same way.
 */
#include "engine/cloud/LocalNotificationAgent.h"

#include "engine/cloud/CloudCommon.h"
#include "engine/core/AppConfig.h"

namespace engine {

namespace {
double SettingSeconds(const char* key, double def) {
    return std::max(0.0, AppConfig::GetDouble(key, def));
}
} // namespace

LocalNotificationAgent& LocalNotificationAgent::Instance() {
    static LocalNotificationAgent s;
    return s;
}

// Until a request completes this follows the setting, even while one is pending.
std::string LocalNotificationAgent::Status() const {
    if (!_answer.empty()) return _answer;
    return AppConfig::GetString("notifications.permission", "not_determined");
}

void LocalNotificationAgent::RequestPermission(std::function<void(std::string)> done) {
    ++_requests;
    cloud::Later(
        [this, done = std::move(done)] {
            // A status already decided is not asked again, as the system does not show the dialog twice.
            const std::string before = AppConfig::GetString("notifications.permission", "not_determined");
            // With the permission setting at "denied" the result is "denied" and
            // "notifications.answer" is not read; at "not_determined" that setting decides,
            // "granted" by default.
            if (_answer.empty())
                _answer = before == "not_determined" ? AppConfig::GetString("notifications.answer", "granted")
                                                     : before;
            if (done) done(_answer);
        },
        SettingSeconds("notifications.delaySeconds", 0.5));
}

void LocalNotificationAgent::FetchPushToken(std::function<void(std::string)> done) {
    cloud::Later(
        [this, done = std::move(done)] {
            // Chosen once and kept, so later fetches report the same token until Reset.
            if (_token.empty()) {
                _token = AppConfig::GetString("push.token", "");
                if (_token.empty()) _token = "local-push-" + cloud::RandomHex(32);
            }
            if (done) done(_token);
        },
        SettingSeconds("push.delaySeconds", 1.0));
}

void LocalNotificationAgent::Reset() {
    _answer.clear();
    _token.clear();
    _requests = 0;
}

} // namespace engine
