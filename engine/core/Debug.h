// The engine console: one line per call at a level, written to stderr, an optional log file and any
// installed sinks (tests capture lines through LogCapture). Thread-safe; adds no prefix to the text.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

class Debug {
public:
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);
    static void LogException(std::string_view msg);
    static void Write(LogLevel level, std::string_view msg);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Also append every line to this file (empty closes it).
    static bool SetLogFile(const std::string& path);
    static void SetConsoleEnabled(bool on);
};

// Collects log lines while alive; used by tests to check exact texts.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<Line> Lines() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    // Index of the first line containing text, or -1.
    int IndexOf(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    int _sink = 0;
};

} // namespace engine
