// The SDK core's levelled logger: a call prints only at or above the current level (errors and
// exceptions in a release build, everything in a debug build), as "[tag]::message" when tagged.
// What prints also goes to the SDK's own log file, "<data>/Log/<yyyyMMddTHHmmss>.log" (one per run,
// named at first use); log files whose name dates lie more than 3 whole days back are deleted then.
#pragma once
#include <string>

namespace Olvo {

enum class LogLevel { None = 0, Exception = 1, Error = 2, Warning = 3, Info = 4, Max = 5 };

class Log {
public:
    static constexpr int LogFilePersistentDays = 3;

    // Max when the setting "sdk.debug" is true, else Error.
    static LogLevel Level();
    static void SetLevel(LogLevel level) { _level = level; }
    static void I(const std::string& message);
    static void W(const std::string& message);
    static void E(const std::string& tag, const std::string& message);
    static void Exception(const std::string& message);

    // Appends one line to the current log file (off with the setting "sdk.logFile" false).
    static void WriteFile(const std::string& level, const std::string& message);
    static std::string LogFileDir();
    // The current run's file ("" before the first write).
    static std::string CurrentFile();
    // Deletes the dated log files older than LogFilePersistentDays whole days before `nowUtcSeconds`;
    // returns how many went.
    static int DeleteExpiredFiles(long long nowUtcSeconds);
    // Forgets the current file (tests switch data folders); file writing is on again.
    static void ResetFile();
    // No more writes to a log file in this run (the data reset deletes the folder that holds it).
    static void CloseFile();

private:
    static inline LogLevel _level = LogLevel::None; // None: not chosen yet
};

} // namespace Olvo
