/*
 * The public calls each check their address, then share Open, which hands it to UrlOpener and,
 * when headless, records it once accepted. A rating request also holds _ratingRunning until a
 * delayed callback clears it. A refusal returns false and leaves that flag as it was.
 */
#include "engine/cloud/WebPageService.h"

#include <cctype>

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"
#include "engine/web/UrlEscape.h"

namespace engine {

bool LocalWebPageService::IsHttps(const std::string& url) {
    static const char prefix[] = "https://";
    if (url.size() <= sizeof prefix - 1) return false;
    for (size_t i = 0; i < sizeof prefix - 1; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return UrlOpener::IsAllowed(url);
}

std::string LocalWebPageService::MailUrl(const std::string& to, const std::string& subject,
                                         const std::string& body) {
    // Escaping keeps an & in the text from starting another mailto field.
    return "mailto:" + UrlEscape::Component(to) + "?subject=" + UrlEscape::Component(subject) +
           "&body=" + UrlEscape::Component(body);
}

bool LocalWebPageService::Open(const char* kind, const std::string& url) {
    if (!UrlOpener::OpenURL(url)) return false;
    if (Platform::IsHeadless())
        cloud::AppendJsonLine(RecordFile(), {{"time", cloud::NowMillis()}, {"kind", kind}, {"url", url}});
    return true;
}

bool LocalWebPageService::OpenPage(const std::string& url) {
    if (!IsHttps(url)) {
        Debug::LogError("WebPage: refused '" + url + "' (pages open only at https addresses)");
        return false;
    }
    return Open("page", url);
}

bool LocalWebPageService::RequestStoreRating(const std::string& storeUrl) {
    if (_ratingRunning) {
        Debug::LogWarning("WebPage: a rating request is already running; this one is ignored");
        return false;
    }
    if (!IsHttps(storeUrl)) {
        Debug::LogError("WebPage: refused store address '" + storeUrl + "' (https only)");
        return false;
    }
    // The flag is set after a successful opening, so a refused one can be retried at once.
    if (!Open("rating", storeUrl)) return false;
    _ratingRunning = true;
    // The callback may outlive the service, so it holds a weak reference: once that has expired,
    // `this` is not touched.
    std::weak_ptr<bool> alive = _alive;
    cloud::Later(
        [this, alive] {
            if (!alive.expired()) _ratingRunning = false;
        },
        RatingSeconds);
    return true;
}

bool LocalWebPageService::SendMail(const std::string& to, const std::string& subject,
                                   const std::string& body) {
    // A mailto address would fail IsHttps, so this path looks for an '@' instead.
    if (to.empty() || to.find('@') == std::string::npos) {
        Debug::LogError("WebPage: no valid mail address to write to");
        return false;
    }
    return Open("mail", MailUrl(to, subject, body));
}

} // namespace engine
