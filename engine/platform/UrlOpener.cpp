/*
 * Checks an address, records it, and starts an external program with it, or only logs it in a
 * headless run. The check comes first, so refused addresses never reach the history or the opener.
 * A mutex guards the history, and a detached thread waits for each started process.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"

// POSIX leaves this declaration to the program; it passes our environment on to the opener.
extern char** environ;

namespace engine {

namespace {

// The 65th address pushes out the oldest.
constexpr size_t kHistoryMax = 64;

struct History {
    std::mutex mutex;
    std::vector<std::string> urls;
};
History& H() {
    static History h;
    return h;
}

// Only s is lowered, so prefix must be given in lower case. "HTTPS:" matches "https:".
bool HasPrefixNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool UrlOpener::IsAllowed(const std::string& url) {
    if (!HasPrefixNoCase(url, "https:") && !HasPrefixNoCase(url, "mailto:")) return false;
    // Control characters have no place in an address and confuse openers that re-parse it.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool UrlOpener::OpenURL(const std::string& url) {
    if (!IsAllowed(url)) {
        Debug::LogError("OpenURL: refused '" + url + "' (only https: and mailto: addresses open)");
        return false;
    }
    {
        auto& h = H();
        std::lock_guard lock(h.mutex);
        // Recorded before the start is tried, so an address stays in the history even if the
        // opener fails.
        h.urls.push_back(url);
        if (h.urls.size() > kHistoryMax) h.urls.erase(h.urls.begin());
    }
    if (Platform::IsHeadless()) {
        Debug::Log("OpenURL: " + url);
        return true;
    }
    std::string opener = AppConfig::GetString("urlOpener", "xdg-open");
    // The array points into opener and url, which both outlive the spawn call, and must end with a
    // null pointer.
    std::vector<char*> argv = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        Debug::LogError("OpenURL: cannot start " + opener + ": " + std::strerror(rc));
        return false;
    }
    // Reap the opener without holding up the frame.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated; any other error ends the thread.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means the opener started, not that it managed to show the address.
    return true;
}

std::vector<std::string> UrlOpener::History() {
    auto& h = H();
    std::lock_guard lock(h.mutex);
    return h.urls;
}

void UrlOpener::ClearHistory() {
    auto& h = H();
    std::lock_guard lock(h.mutex);
    h.urls.clear();
}

} // namespace engine
