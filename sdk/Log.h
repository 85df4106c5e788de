// The SDK core's levelled logger: a call prints only at or above the current level (errors and
// exceptions in a release build, everything in a debug build), as "[tag]::message" when tagged.
// The log-file copy under the data folder's Log/ joins with the rest of the SDK core.
#pragma once
#include <string>

namespace Olvo {

enum class LogLevel { None = 0, Exception = 1, Error = 2, Warning = 3, Info = 4, Max = 5 };

class Log {
public:
    // Max when the setting "sdk.debug" is true, else Error.
    static LogLevel Level();
    static void SetLevel(LogLevel level) { _level = level; }
    static void I(const std::string& message);
    static void W(const std::string& message);
    static void E(const std::string& tag, const std::string& message);
    static void Exception(const std::string& message);

private:
    static inline LogLevel _level = LogLevel::None; // None: not chosen yet
};

} // namespace Olvo
