// The CDN address hooks of a host-mode package: the main address of a package file
// ("<cdn>/Bundles/Android/<package>/<file>", the version file with "?generation=") and the fallback
// address ("<fallback>/<percent-encoded object path>?alt=media"). The platform segment is always
// "Android". Generation and package name are percent-encoded before they reach an address.
#pragma once
#include <string>

#include "engine/packages/IRemoteServices.h"

class RemoteServices : public engine::IRemoteServices {
public:
    RemoteServices(std::string defaultHostServer, std::string fallbackHostServer, std::string generation,
                   std::string packageName);
    static constexpr const char* Platform = "Android";

    void SetGeneration(std::string generation) { _generation = std::move(generation); }
    const std::string& GetGeneration() const { return _generation; }
    std::string GetRemoteMainURL(const std::string& fileName) const override;
    std::string GetRemoteFallbackURL(const std::string& fileName) const override;

    // RFC 3986 data-string encoding: everything but A-Z a-z 0-9 - . _ ~ is %XX (slashes included).
    static std::string EscapeDataString(const std::string& s);

private:
    std::string _defaultHostServer;
    std::string _fallbackHostServer;
    std::string _generation;
    std::string _packageName;
};
