/*
 * Sends each log line to stderr, the optional file and then the sinks, all under one lock, so
 * lines from different threads do not mix. The shared state is created on first use. LogCapture is
 * built on top as a sink that stores lines under its own mutex, which its queries also take.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {
struct LogState {
    // Recursive because sinks run with the lock held: a sink that logs, or adds or removes sinks,
    // re-enters on the same thread and would deadlock on a plain mutex.
    std::recursive_mutex mutex;
    std::map<int, Debug::Sink> sinks;
    int nextId = 1;
    FILE* file = nullptr;
    bool console = true;
};
LogState& State() {
    static LogState* s = new LogState(); // never destroyed: logging may run during static teardown
    return *s;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Log: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
    case LogLevel::Exception: return "X";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

void Debug::Write(LogLevel level, std::string_view msg) {
    auto& s = State();
    std::string text(msg);
    std::lock_guard lock(s.mutex);
    if (s.console) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %s\n", LogLevelName(level), text.c_str());
        // Flushed per line, so the text has left the stdio buffer if the process dies right after.
        std::fflush(s.file);
    }
    // Copy so a sink may add or remove sinks while it runs.
    auto sinks = s.sinks;
    // Walks the copy, so a sink removed during this line may still receive it, and one added waits
    // for the next.
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Debug::Log(std::string_view msg) { Write(LogLevel::Log, msg); }
void Debug::LogWarning(std::string_view msg) { Write(LogLevel::Warning, msg); }
void Debug::LogError(std::string_view msg) { Write(LogLevel::Error, msg); }
void Debug::LogException(std::string_view msg) { Write(LogLevel::Exception, msg); }

int Debug::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids start at 1 and are not reused, so a stale id cannot remove a later sink.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Debug::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

bool Debug::SetLogFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so if the new path fails to open, file logging stays off and
    // the call returns false.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Debug::SetConsoleEnabled(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

LogCapture::LogCapture() {
    _sink = Debug::AddSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(_mutex);
        _lines.push_back({level, text});
    });
}

// RemoveSink waits for the log lock, so a Write running on another thread finishes with this
// capture before its members go.
LogCapture::~LogCapture() { Debug::RemoveSink(_sink); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

// Takes no lock here: IndexOf locks the mutex, which is not recursive.
bool LogCapture::Contains(std::string_view text) const { return IndexOf(text) >= 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (auto& l : _lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (auto& l : _lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::IndexOf(std::string_view text) const {
    std::lock_guard lock(_mutex);
    // The index counts from the last Clear. Empty text matches the first line, giving 0, or -1
    // when nothing was captured.
    for (size_t i = 0; i < _lines.size(); ++i)
        if (_lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

} // namespace engine
