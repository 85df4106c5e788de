#include "game/services/FirebaseUtil.h"

#include "engine/core/Debug.h"
#include "game/services/GameAnalytics.h"
#include "sdk/OlvoSDK.h"

void FirebaseUtil::InitGameFirebaseSetting() {
    HasInitializedFirebase = true;
}

void FirebaseUtil::LogException(const std::exception& exception, const std::string& log) {
    LogException(std::string(exception.what()), log);
}

void FirebaseUtil::LogException(const std::string& exceptionMessage, const std::string& log) {
    if (!HasInitializedFirebase) {
        _recordExceptions.push_back({exceptionMessage, log});
        return;
    }
    if (!log.empty()) {
        engine::Debug::LogError(log);
        Olvo::OlvoSDK::CrashLog(log);
    }
    engine::Debug::LogError(exceptionMessage);
    Olvo::OlvoSDK::CrashLogException(exceptionMessage);
}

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
    auto pending = std::move(_recordExceptions);
    _recordExceptions.clear();
    for (auto& r : pending)
        LogException(r.e, r.log);
}

void FirebaseUtil::ResetForTests() {
    HasInitializedFirebase = false;
    _recordExceptions.clear();
}
