// The host-mode package's hook naming the CDN addresses of a package file: the main address and the
// fallback one. The game's implementation decides the address layout.
#pragma once
#include <string>

namespace engine {

class IRemoteServices {
public:
    virtual ~IRemoteServices() = default;
    virtual std::string GetRemoteMainURL(const std::string& fileName) const = 0;
    virtual std::string GetRemoteFallbackURL(const std::string& fileName) const = 0;
};

} // namespace engine
