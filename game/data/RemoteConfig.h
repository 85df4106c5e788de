// Registry of the typed remote configurations: the first GetConfig<T> reads T's key from the SDK's
// remote values (built-in defaults when there is none), caches the object by type, and every cached
// type is re-read once when the first fetch of the run completes. It never returns null. An unreadable
// value is reported through the exception reporter the services install (the log until then).
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/data/IRemoteConfig.h"

class RemoteConfig {
public:
    template <class T> static std::shared_ptr<T> GetConfig() {
        EnsureInit();
        if (auto cached = Find(typeid(T))) return std::static_pointer_cast<T>(cached);
        auto created = std::make_shared<T>();
        auto remote = std::static_pointer_cast<T>(GetRemoteConfig(Factory<T>(), created->remoteKey()));
        std::shared_ptr<T> used = remote ? remote : created;
        if (!remote) used->InitConfig();
        // Stored before it is told about the fetch, so a FetchRemoteSuccess that reaches for this
        // configuration again finds it instead of building another.
        Store(typeid(T), used, Factory<T>());
        if (remote && _isFetchComplete) remote->FetchRemoteSuccess();
        return used;
    }

    // The key's JSON read into a new T, or null (no value, or unreadable: reported).
    template <class T> static std::shared_ptr<T> GetRemoteConfig(const std::string& key) {
        return std::static_pointer_cast<T>(GetRemoteConfig(Factory<T>(), key));
    }
    // The same through T's own field mapping, for any class with FromJson; errors go to the engine's
    // exception log instead of the crash reports. Nothing in the game reads it.
    template <class T> static std::shared_ptr<T> GetJsonValue(const std::string& key) {
        nlohmann::json j;
        if (!ReadJsonValue(key, j)) return nullptr;
        try {
            auto value = std::make_shared<T>();
            value->FromJson(j);
            return value;
        } catch (const std::exception& e) {
            engine::Debug::LogException("RemoteConfig: " + key + ": " + e.what());
            return nullptr;
        }
    }
    using ConfigFactory = std::function<std::shared_ptr<IRemoteConfig>()>;
    static std::shared_ptr<IRemoteConfig> GetRemoteConfig(const ConfigFactory& make, const std::string& key);

    template <class T> static void RegisterConfig(std::shared_ptr<T> config) {
        if (config) Store(typeid(*config), config, Factory<T>());
    }

    // Heard once, on the first Event_FirebaseRemoteConfigFetchComplete of the run.
    static void OnFirebaseRemoteConfigFetchComplete();
    static bool IsFetchComplete() { return _isFetchComplete; }

    // Scalar pass-throughs to the SDK (the game reads typed configurations instead).
    static bool GetBooleanValue(const std::string& key);
    static long long GetLongValue(const std::string& key);
    static std::string GetStringValue(const std::string& key);
    static double GetDoubleValue(const std::string& key);
    static int GetIntValue(const std::string& key, int defaultValue);
    static float GetFloatValue(const std::string& key);

    // Empties the cache and forgets the fetch (tests; a new run starts this way). The reporter stays.
    static void Reset();

    // Where an unreadable value or a failing FetchRemoteSuccess goes, with "RemoteConfig: <key>".
    // Null: the log.
    using ExceptionReporter = std::function<void(const std::exception&, const std::string& log)>;
    static void SetExceptionReporter(ExceptionReporter reporter) { _reportException = std::move(reporter); }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<IRemoteConfig> config;
        ConfigFactory make;
    };
    template <class T> static ConfigFactory Factory() {
        return [] { return std::static_pointer_cast<IRemoteConfig>(std::make_shared<T>()); };
    }
    static void EnsureInit();
    // The key's remote text parsed; false for no value, and for text that is not JSON (logged).
    static bool ReadJsonValue(const std::string& key, nlohmann::json& out);
    static std::shared_ptr<IRemoteConfig> Find(std::type_index type);
    static void Store(std::type_index type, std::shared_ptr<IRemoteConfig> config, ConfigFactory make);
    static void Report(const std::exception& e, const std::string& key);

    // In insertion order: the re-read walks them as they were first requested.
    static inline std::vector<Entry> _remoteConfigMap;
    static inline bool _isFetchComplete = false;
    static inline bool _subscribed = false;
    static inline ExceptionReporter _reportException;
};
