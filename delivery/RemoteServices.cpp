/*
 * Builds the two download addresses of a package file from the hosts, package name and generation
 * given at construction. The main address encodes each path segment separately, while the fallback
 * encodes the whole object path as one piece.
 */
#include "delivery/RemoteServices.h"

#include <cctype>

#include "engine/web/UrlEscape.h"

RemoteServices::RemoteServices(std::string defaultHostServer, std::string fallbackHostServer,
                               std::string generation, std::string packageName)
    : _defaultHostServer(std::move(defaultHostServer)), _fallbackHostServer(std::move(fallbackHostServer)),
      _generation(std::move(generation)), _packageName(std::move(packageName)) {}

std::string RemoteServices::EscapeDataString(const std::string& s) {
    return engine::UrlEscape::Component(s);
}

namespace {
bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the subtraction would wrap around for a string shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// Path segments keep their slashes in the main form; each segment is encoded on its own.
std::string EscapeSegments(const std::string& s) {
    // "a b/c.bundle" becomes "a%20b/c.bundle": a segment is encoded and flushed at each slash.
    std::string out, seg;
    for (char c : s) {
        if (c == '/') {
            out += RemoteServices::EscapeDataString(seg) + "/";
            seg.clear();
        } else {
            seg += c;
        }
    }
    // The last segment has no slash after it, so it is added here.
    return out + RemoteServices::EscapeDataString(seg);
}
} // namespace

std::string RemoteServices::GetRemoteMainURL(const std::string& fileName) const {
    std::string url = _defaultHostServer + "/Bundles/" + Platform + "/" + EscapeDataString(_packageName) +
                      "/" + EscapeSegments(fileName);
    // Other files get no query, so a change of generation alters only the version file's address.
    if (EndsWith(fileName, ".version")) url += "?generation=" + EscapeDataString(_generation);
    return url;
}

std::string RemoteServices::GetRemoteFallbackURL(const std::string& fileName) const {
    // Joined unencoded, then encoded once, slashes included: "Bundles/Android/Main/x.bundle" ends
    // up as "Bundles%2FAndroid%2FMain%2Fx.bundle".
    std::string path = std::string("Bundles/") + Platform + "/" + _packageName + "/" + fileName;
    return _fallbackHostServer + "/" + EscapeDataString(path) + "?alt=media";
}
