/*
 * Filters messages by level, passes them to the engine's log and appends them to a file named
 * after its UTC start time. The first write picks the file and then clears out expired ones, whose
 * age is read from their names. The path and the closed flag are shared under one mutex: CloseFile
 * stops file output until ResetFile allows it again.
 */
#include "sdk/Log.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"

namespace Olvo {

namespace {
// An empty path means that no file is chosen yet; `mutex` guards both other fields.
struct FileState {
    std::mutex mutex;
    std::string path;
    bool closed = false; // the data reset took the folder away
};
FileState& F() {
    static FileState f;
    return f;
}

// ParseStamp reads this form back, so the two must change together. Second 0 gives
// "19700101T000000".
std::string Stamp(long long utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
}

// "yyyyMMddTHHmmss" -> seconds since 1970 (UTC), or -1.
long long ParseStamp(const std::string& s) {
    // With the length, the "T" and the digits checked, the stoi calls below cannot throw.
    if (s.size() != 15 || s[8] != 'T') return -1;
    for (size_t i = 0; i < s.size(); ++i)
        if (i != 8 && (s[i] < '0' || s[i] > '9')) return -1;
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so "20240315" becomes year 124, month 2, day
    // 15.
    tm.tm_year = std::stoi(s.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(s.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(s.substr(6, 2));
    tm.tm_hour = std::stoi(s.substr(9, 2));
    tm.tm_min = std::stoi(s.substr(11, 2));
    tm.tm_sec = std::stoi(s.substr(13, 2));
    if (tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 60)
        return -1;
    // timegm takes the fields as UTC, matching gmtime_r in Stamp; mktime would shift the age by
    // the local offset.
    return static_cast<long long>(timegm(&tm));
}

long long NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

LogLevel Log::Level() {
    // None stands for "not decided yet". Once resolved, the level is kept, and a later change of
    // "sdk.debug" is not seen while it stays set.
    if (_level == LogLevel::None)
        _level = engine::AppConfig::GetBool("sdk.debug", false) ? LogLevel::Max : LogLevel::Error;
    return _level;
}

void Log::I(const std::string& message) {
    if (Level() < LogLevel::Info) return;
    engine::Debug::Log(message);
    WriteFile("I", message);
}

void Log::W(const std::string& message) {
    if (Level() < LogLevel::Warning) return;
    engine::Debug::LogWarning(message);
    WriteFile("W", message);
}

void Log::E(const std::string& tag, const std::string& message) {
    if (Level() < LogLevel::Error) return;
    // A tag "Net" with the message "timeout" gives "[Net]::timeout".
    std::string text = tag.empty() ? message : "[" + tag + "]::" + message;
    engine::Debug::LogError(text);
    WriteFile("E", text);
}

void Log::Exception(const std::string& message) {
    if (Level() < LogLevel::Exception) return;
    engine::Debug::LogException(message);
    WriteFile("X", message);
}

std::string Log::LogFileDir() {
    return engine::Platform::PersistentDataPath() + "/Log/";
}

std::string Log::CurrentFile() {
    std::lock_guard lock(F().mutex);
    return F().path;
}

void Log::ResetFile() {
    std::lock_guard lock(F().mutex);
    F().path.clear();
    F().closed = false;
}

void Log::CloseFile() {
    std::lock_guard lock(F().mutex);
    F().path.clear();
    // Clearing the path alone would not do: the next message would create the folder and a file
    // again.
    F().closed = true;
}

void Log::WriteFile(const std::string& level, const std::string& message) {
    if (!engine::AppConfig::GetBool("sdk.logFile", true)) return;
    bool first = false;
    std::string path;
    {
        std::lock_guard lock(F().mutex);
        if (F().closed) return;
        if (F().path.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(LogFileDir(), ec);
            F().path = LogFileDir() + Stamp(NowSeconds()) + ".log";
            first = true;
        }
        path = F().path;
        // Opened and closed for each message, so every line is handed to the system before the
        // lock is released.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << level << " " << message << "\n";
    }
    // Runs once per chosen file and after the lock is released, so the folder scan does not hold
    // up other writers.
    if (first) DeleteExpiredFiles(NowSeconds());
}

int Log::DeleteExpiredFiles(long long nowUtcSeconds) {
    namespace fs = std::filesystem;
    int deleted = 0;
    std::error_code ec;
    // The error-code forms do not throw for file system errors; a missing folder simply ends the
    // loop with 0 deleted.
    for (fs::directory_iterator it(LogFileDir(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        long long when = ParseStamp(it->path().stem().string());
        // A file whose name is not a stamp is left alone.
        if (when < 0) continue;
        // Whole days are compared: if the limit were 7, a file aged 7 days and 23 hours would
        // stay, and one aged 8 days would go.
        if ((nowUtcSeconds - when) / 86400 <= LogFilePersistentDays) continue;
        // Kept apart from `ec`, so one failed removal does not end the loop.
        std::error_code rm;
        if (fs::remove(it->path(), rm))
            ++deleted;
        else
            engine::Debug::LogError("删除过期日志文件失败: " + it->path().string());
    }
    return deleted;
}

} // namespace Olvo
