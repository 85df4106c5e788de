// The cloud suite the SDK starts: a dependency check, the installation id, the sign-in to the
// maker's user service (user id and session token) and the cloud sign-in. `ICloudSuite` is what the
// SDK calls; `LocalCloudSuite` answers on this machine:
// - the dependency check is true unless the setting "cloud.dependenciesAvailable" is false;
// - the installation id is made once and kept in "Cloud/installation_id" in the data folder;
// - the user id is made once and kept in "Cloud/user_id"; each sign-in issues a new session token kept
//   in "Cloud/session_token", readable by the user only (never in the stored settings, never logged);
// - setting "cloud.signInFailures" (default 0) makes that many sign-in attempts fail; failures are
//   retried with doubling delays up to a ceiling, then reported as a failed sign-in.
// Every answer comes on a later frame, on the main thread.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/cloud/CloudCommon.h"

namespace engine {

struct CloudUser {
    std::string uid;
    bool anonymous = true;
};

class ICloudSuite {
public:
    struct Handlers {
        std::function<void(bool)> onDependencies;
        std::function<void(std::string)> onInstallationId;
        std::function<void(bool)> onUserSignIn;
        std::function<void(bool, std::shared_ptr<CloudUser>)> onLogin;
    };
    virtual ~ICloudSuite() = default;
    // The dependency check, then (when it passed) the installation id, the maker's sign-in and the
    // cloud sign-in. Each handler is called at most once per start.
    virtual void Start(Handlers handlers) = 0;
    // "" until known.
    virtual std::string InstallationId() const = 0;
    virtual std::string UserId() const = 0;
    // The session token of the last sign-in, "" without one.
    virtual std::string SessionToken() const = 0;
};

class LocalCloudSuite : public ICloudSuite {
public:
    ~LocalCloudSuite() override { *_alive = false; }
    void Start(Handlers handlers) override;
    std::string InstallationId() const override { return _installationId; }
    std::string UserId() const override { return _userId; }
    std::string SessionToken() const override;

    static std::string InstallationIdFile() { return cloud::DataFile("Cloud/installation_id"); }
    static std::string UserIdFile() { return cloud::DataFile("Cloud/user_id"); }
    static std::string SessionTokenFile() { return cloud::DataFile("Cloud/session_token"); }

private:
    void SignIn(std::shared_ptr<Handlers> handlers);

    std::string _installationId;
    std::string _userId;
    int _failedAttempts = 0;
    cloud::Backoff _retry{1, 30, 5};
    std::shared_ptr<bool> _alive =
        std::make_shared<bool>(true); // answers after this suite is gone are dropped
};

} // namespace engine
