// Crash reporting for the game: exceptions and log lines go to the crash service once it is ready;
// before that they wait in a pending list (replayed by InitCrashlytics). Reports never throw.
#pragma once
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

    // Marks the crash reporter ready (the SDK's ready action).
    static void InitGameFirebaseSetting();
    static void LogException(const std::exception& exception, const std::string& log = "");
    static void LogException(const std::string& exceptionMessage, const std::string& log = "");
    static void LogMessage(const std::string& message, bool isError);
    static void SetCustomData(const std::string& key, const std::string& value);
    // Replays the pending list in order, then empties it.
    static void InitCrashlytics();

    static const std::vector<RecordException>& PendingExceptions() { return _recordExceptions; }
    // Back to the not-ready state with no pending reports (tests).
    static void ResetForTests();

private:
    static inline std::vector<RecordException> _recordExceptions;
};
