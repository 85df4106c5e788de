// The logger the host installs: each call becomes one line of the engine console at the matching
// level, text unchanged. It keeps no state and writes no file of its own.
#pragma once
#include "framework/core/ILogger.h"

class DefaultLogger : public ILogger {
public:
    void Log(const std::string& msg) override;
    void Warning(const std::string& msg) override;
    void Error(const std::string& msg) override;
    void Exception(const std::exception& exception) override;
};
