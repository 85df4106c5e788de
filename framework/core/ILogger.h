// The logging back end LogKit writes through: one call per line at one of four levels. Implementations
// add no prefix and filter nothing; what the line says is the caller's business.
#pragma once
#include <exception>
#include <string>

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(const std::string& msg) = 0;
    virtual void Warning(const std::string& msg) = 0;
    virtual void Error(const std::string& msg) = 0;
    virtual void Exception(const std::exception& exception) = 0;
};
