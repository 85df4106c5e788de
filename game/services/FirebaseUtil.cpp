/*
 * Passes exceptions, log lines and custom keys to the crash service through the SDK, holding back
 * exceptions until the service is ready. HasInitializedFirebase selects the path: before it is
 * set, LogException fills the pending list, and afterwards it reports directly.
 */
#include "game/services/FirebaseUtil.h"

#include "engine/core/Debug.h"
#include "game/services/GameAnalytics.h"
#include "sdk/OlvoSDK.h"

void FirebaseUtil::InitGameFirebaseSetting() {
    // Set before the replay, so an exception logged from here on goes straight to the service
    // instead of into the list being emptied.
    HasInitializedFirebase = true;
    InitCrashlytics();
    GameAnalytics::InitGameAnalytics();
}

void FirebaseUtil::LogException(const std::exception& exception, const std::string& log) {
    LogException(std::string(exception.what()), log);
}

void FirebaseUtil::LogException(const std::string& exceptionMessage, const std::string& log) {
    if (!log.empty()) engine::Debug::LogError(log);
    engine::Debug::LogError(exceptionMessage);
    RecordException r{exceptionMessage, log};
    if (HasInitializedFirebase) {
        Report(r);
        return;
    }
    // Kept for the crash service; the earliest reports are the ones worth keeping.
    if (_recordExceptions.size() >= MaxPendingExceptions) {
        ++_dropped;
        return;
    }
    _recordExceptions.push_back(std::move(r));
}

void FirebaseUtil::Report(const RecordException& r) {
    if (!r.log.empty()) Olvo::OlvoSDK::CrashLog(r.log);
    Olvo::OlvoSDK::CrashLogException(r.e);
}

// Unlike exceptions, a message logged before the service is ready reaches only the engine's log
// and is not replayed.
void FirebaseUtil::LogMessage(const std::string& message, bool isError) {
    if (isError)
        engine::Debug::LogError(message);
    else
        engine::Debug::Log(message);
    if (HasInitializedFirebase) Olvo::OlvoSDK::CrashLog(message);
}

void FirebaseUtil::SetCustomData(const std::string& key, const std::string& value) {
    if (HasInitializedFirebase && !key.empty() && !value.empty())
        Olvo::OlvoSDK::CrashSetCustomKeys(key, value);
}

void FirebaseUtil::InitCrashlytics() {
    // The replay walks a local list, so nothing can change it during the loop; the clear
    // guarantees that the moved-from member is empty.
    auto pending = std::move(_recordExceptions);
    _recordExceptions.clear();
    for (auto& r : pending)
        Report(r);
    // With 70 early reports, 64 are replayed and this line tells of the other 6.
    if (_dropped > 0) {
        Olvo::OlvoSDK::CrashLog(std::to_string(_dropped) +
                                " exception reports made before the crash service was "
                                "ready were dropped (the pending list was full)");
        _dropped = 0;
    }
}

void FirebaseUtil::ResetForTests() {
    HasInitializedFirebase = false;
    _recordExceptions.clear();
    _dropped = 0;
}
