// The host-mode package's hook asking whether a package file ships inside the application (so it
// is read from the packaged files instead of downloaded).
#pragma once
#include <string>

namespace engine {

class IBuildinQueryServices {
public:
    virtual ~IBuildinQueryServices() = default;
    virtual bool Query(const std::string& packageName, const std::string& fileName,
                       const std::string& fileCRC) const = 0;
};

} // namespace engine
