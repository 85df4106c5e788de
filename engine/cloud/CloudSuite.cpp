#include "engine/cloud/CloudSuite.h"

#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {
// A stored id: the file's first line when it is plain hexadecimal, else a new id written back.
std::string StoredId(const std::string& path, size_t length) {
    std::string text;
    if (AtomicFile::Read(path, text)) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        bool ok = text.size() == length;
        for (char c : text)
            ok = ok && std::isxdigit(static_cast<unsigned char>(c));
        if (ok) return text;
        Debug::LogWarning("Cloud: the id stored in " + path + " is malformed; making a new one");
    }
    std::string id = cloud::RandomHex(length);
    std::string error;
    if (!AtomicFile::Write(path, id + "\n", &error))
        Debug::LogError("Cloud: cannot store " + path + ": " + error);
    return id;
}

// The token goes to a file created with owner-only rights and renamed into place.
bool WriteOwnerOnly(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600); // an older file of that name keeps no wider rights
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}
} // namespace

void LocalCloudSuite::Start(Handlers handlers) {
    auto h = std::make_shared<Handlers>(std::move(handlers));
    std::weak_ptr<bool> alive = _alive;
    cloud::Later([this, h, alive] {
        if (alive.expired()) return;
        bool deps = AppConfig::GetBool("cloud.dependenciesAvailable", true);
        if (!deps) Debug::LogError("Cloud: dependency check failed: the services are not available");
        if (h->onDependencies) h->onDependencies(deps);
        if (!deps) return;
        // The installation id is local: it is known as soon as the suite is.
        _installationId = StoredId(InstallationIdFile(), 22);
        if (h->onInstallationId) h->onInstallationId(_installationId);
        cloud::Later([this, h, alive] {
            if (!alive.expired()) SignIn(h);
        });
    });
}

void LocalCloudSuite::SignIn(std::shared_ptr<Handlers> h) {
    int failures = AppConfig::GetInt("cloud.signInFailures", 0);
    if (_failedAttempts < failures) {
        ++_failedAttempts;
        double delay = _retry.NextDelay();
        if (delay < 0) {
            Debug::LogError("Cloud: sign-in failed " + std::to_string(_failedAttempts) + " times; giving up");
            if (h->onUserSignIn) h->onUserSignIn(false);
            if (h->onLogin) h->onLogin(false, nullptr);
            return;
        }
        Debug::LogWarning("Cloud: sign-in failed; retrying in " + std::to_string(static_cast<int>(delay)) +
                          " s");
        std::weak_ptr<bool> alive = _alive;
        cloud::Later(
            [this, h, alive] {
                if (!alive.expired()) SignIn(h);
            },
            delay);
        return;
    }
    _retry.Reset();
    _userId = StoredId(UserIdFile(), 16);
    bool stored = WriteOwnerOnly(SessionTokenFile(), cloud::RandomHex(48));
    if (!stored) Debug::LogError("Cloud: cannot store the session token");
    if (h->onUserSignIn) h->onUserSignIn(stored);
    auto user = std::make_shared<CloudUser>();
    user->uid = _installationId;
    if (h->onLogin) h->onLogin(true, user);
}

std::string LocalCloudSuite::SessionToken() const {
    std::string token;
    if (!AtomicFile::Read(SessionTokenFile(), token)) return "";
    return token;
}

} // namespace engine
