/*
 * Keeps one configuration object per type and swaps in fresh ones when the first remote fetch
 * completes. A request subscribes to the completion event if needed, and the handler then rebuilds
 * each cached entry through its stored factory. The state is static and no lock guards it, so
 * calls must not overlap across threads. The scalar getters bypass this cache and ask the SDK on
 * each call.
 */
#include "game/data/RemoteConfig.h"

#include <exception>

#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "sdk/OlvoSDK.h"

namespace {
// Adding and removing both build their delegate here, so the two name the same target.
EventDelegate<> FetchCompleteHandler() {
    return EventDelegate<>(&RemoteConfig::OnFirebaseRemoteConfigFetchComplete);
}
} // namespace

void RemoteConfig::EnsureInit() {
    if (_subscribed || _isFetchComplete) return;
    // Retried on every request until the host's event bus exists.
    if (auto* bus = GameStore::Events()) {
        bus->AddEvent(GameConst::Event_FirebaseRemoteConfigFetchComplete, FetchCompleteHandler());
        _subscribed = true;
    }
}

std::shared_ptr<IRemoteConfig> RemoteConfig::Find(std::type_index type) {
    for (auto& e : _remoteConfigMap)
        if (e.type == type) return e.config;
    return nullptr;
}

// A known type is replaced in place and keeps its position; a new one goes to the end. Either way
// a type has at most one entry.
void RemoteConfig::Store(std::type_index type, std::shared_ptr<IRemoteConfig> config, ConfigFactory make) {
    for (auto& e : _remoteConfigMap) {
        if (e.type == type) {
            e.config = std::move(config);
            e.make = std::move(make);
            return;
        }
    }
    _remoteConfigMap.push_back({type, std::move(config), std::move(make)});
}

void RemoteConfig::Report(const std::exception& e, const std::string& key) {
    std::string log = "RemoteConfig: " + key;
    if (_reportException) {
        _reportException(e, log);
        return;
    }
    LogKit::E(log + ": " + e.what());
}

// Null stands for both no value and a reported failure, so callers choose the fallback. FromJson
// runs on an object straight from the factory, without InitConfig, and a half-read object is
// dropped when it throws.
std::shared_ptr<IRemoteConfig> RemoteConfig::GetRemoteConfig(const ConfigFactory& make,
                                                             const std::string& key) {
    try {
        std::string text = Olvo::OlvoSDK::GetRemoteString(key, "");
        if (text.empty()) return nullptr;
        auto j = nlohmann::json::parse(text);
        auto config = make();
        config->FromJson(j);
        return config;
    } catch (const std::exception& e) {
        Report(e, key);
        return nullptr;
    }
}

bool RemoteConfig::ReadJsonValue(const std::string& key, nlohmann::json& out) {
    std::string text = Olvo::OlvoSDK::GetRemoteString(key, "");
    if (text.empty()) return false;
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogException("RemoteConfig: " + key + ": " + e.what());
        return false;
    }
}

void RemoteConfig::OnFirebaseRemoteConfigFetchComplete() {
    if (_isFetchComplete) return; // later fetches are not re-read
    // Set before the re-read, so a GetConfig made from inside a FetchRemoteSuccess already counts
    // the fetch as complete and EnsureInit does not subscribe again.
    _isFetchComplete = true;
    if (_subscribed) {
        if (auto* bus = GameStore::Events())
            bus->RemoveEvent(GameConst::Event_FirebaseRemoteConfigFetchComplete, FetchCompleteHandler());
        _subscribed = false;
    }
    if (_remoteConfigMap.empty()) return;
    // The entries are moved aside because FetchRemoteSuccess may call GetConfig, which can append
    // to the live vector and would invalidate a loop running over it.
    auto copy = std::move(_remoteConfigMap);
    _remoteConfigMap.clear();
    for (auto& entry : copy) {
        auto fresh = GetRemoteConfig(entry.make, entry.config->remoteKey());
        if (!fresh) continue; // rebuilt by the next GetConfig, from the remote value or the defaults
        // The entry gets a new object; a shared_ptr handed out earlier still points at the old one
        // with its old values.
        Store(entry.type, fresh, entry.make);
        // A throwing hook is reported and the loop goes on, so the remaining types are still
        // re-read.
        try {
            fresh->FetchRemoteSuccess();
        } catch (const std::exception& e) {
            Report(e, fresh->remoteKey());
        }
    }
}

void RemoteConfig::Reset() {
    if (_subscribed) {
        if (auto* bus = GameStore::Events())
            bus->RemoveEvent(GameConst::Event_FirebaseRemoteConfigFetchComplete, FetchCompleteHandler());
    }
    _subscribed = false;
    _remoteConfigMap.clear();
    _isFetchComplete = false;
}

bool RemoteConfig::GetBooleanValue(const std::string& key) {
    std::string v = Olvo::OlvoSDK::GetRemoteString(key, "");
    // The match is exact and case-sensitive: "TRUE" and an empty value both read as false.
    return v == "true" || v == "1";
}

long long RemoteConfig::GetLongValue(const std::string& key) {
    try {
        // Leading digits are enough, so "12abc" gives 12. Text without a number, or one too large
        // for the type, throws and ends as 0.
        return std::stoll(Olvo::OlvoSDK::GetRemoteString(key, "0"));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string RemoteConfig::GetStringValue(const std::string& key) {
    return Olvo::OlvoSDK::GetRemoteString(key, "");
}

double RemoteConfig::GetDoubleValue(const std::string& key) {
    try {
        return std::stod(Olvo::OlvoSDK::GetRemoteString(key, "0"));
    } catch (const std::exception&) {
        return 0;
    }
}

int RemoteConfig::GetIntValue(const std::string& key, int defaultValue) {
    std::string v = Olvo::OlvoSDK::GetRemoteString(key, "");
    if (v.empty()) return defaultValue;
    try {
        // Parsing stops at the first non-digit, so "12.9" gives 12, while "99999999999" overflows
        // int and yields the default.
        return std::stoi(v);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

float RemoteConfig::GetFloatValue(const std::string& key) {
    return static_cast<float>(GetDoubleValue(key));
}
