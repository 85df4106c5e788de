// Crash reporting for the game: exceptions and log lines go to the crash service once it is ready.
// An exception reported before that is written to the log at once and kept in a pending list, which
// is replayed to the crash service, in order, when it becomes ready; the list holds at most
// MaxPendingExceptions reports and counts the ones it had to drop. Reports never throw.
#pragma once
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

class FirebaseUtil {
public:
    struct RecordException {
        std::string e; // the exception's message
        std::string log;
    };

    static inline bool HasInitializedFirebase = false;
    static constexpr size_t MaxPendingExceptions = 64;

    // The crash reporter is ready (the SDK's ready action): the pending reports are replayed, then
    // the game's analytics start.
    static void InitGameFirebaseSetting();
    static void LogException(const std::exception& exception, const std::string& log = "");
    static void LogException(const std::string& exceptionMessage, const std::string& log = "");
    static void LogMessage(const std::string& message, bool isError);
    static void SetCustomData(const std::string& key, const std::string& value);
    // Replays the pending list in order to the crash service, then empties it.
    static void InitCrashlytics();

    static const std::vector<RecordException>& PendingExceptions() { return _recordExceptions; }
    // Reports that found the pending list full (since the last replay).
    static size_t DroppedExceptions() { return _dropped; }
    // Back to the not-ready state with no pending reports (tests).
    static void ResetForTests();

private:
    static void Report(const RecordException& r);
    static inline std::vector<RecordException> _recordExceptions;
    static inline size_t _dropped = 0;
};
