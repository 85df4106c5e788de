// Where the package manager writes its lines: the host hands its logger in when it initialises the
// manager. Without one the lines go to the engine console.
#pragma once
#include <string>

namespace engine {

class IPackageLogger {
public:
    virtual ~IPackageLogger() = default;
    virtual void Log(const std::string& message) = 0;
    virtual void Warning(const std::string& message) = 0;
    virtual void Error(const std::string& message) = 0;
};

} // namespace engine
