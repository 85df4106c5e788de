// The SDK's remote configuration on top of the cloud's remote-configuration service: defaults,
// fetch with a cache age, activation, the distribution of activated values (JSON configurations and
// value-change handlers) and typed reads that never throw. A fetch's end is reported on a later
// frame through OnFetchCompleted.
#pragma once
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Delegate.h"
#include "sdk/OlvoSDKCallbacks.h"

namespace Olvo {

class RemoteConfigManager {
public:
    static constexpr double DefaultUpdateHours = 2.0;
    static constexpr double DefaultFetchTimeout = 15.0;
    static inline const std::string Tag = "[Remote]";
    using ValueChanged = engine::Delegate<void(std::string, std::string)>;

    static RemoteConfigManager& Instance();
    static inline SdkEvent<bool> OnFetchCompleted;

    // `clientAvailable` false (the cloud suite did not start): logged, and every read stays on the
    // registered or the caller's default. Otherwise the defaults go to the service and a fetch starts.
    void Init(const std::map<std::string, nlohmann::json>& defaults, double updateHours, bool isDebug,
              bool clientAvailable = true);
    bool IsInit() const { return _initOnce; }
    void FetchAll(bool immediately);

    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    int GetInt(const std::string& key, int defaultValue) const;
    long long GetLong(const std::string& key, long long defaultValue) const;
    double GetDouble(const std::string& key, double defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    bool GetBool(const std::string& key, bool defaultValue) const;

    // The JSON configuration of a key from the configuration model, or its registered default.
    std::optional<nlohmann::json> GetConfig(const std::string& key) const;
    void RegisterConfig(const std::string& key, const std::string& defaultJson);
    void RegisterOnValueChanged(const std::string& key, const ValueChanged& handler);
    void UnRegisterOnValueChanged(const std::string& key, const ValueChanged& handler);
    std::map<std::string, std::string> GetAllValues() const;
    std::optional<std::string> GetStaticValue(const std::string& key) const;

    // Back to the state before Init (tests).
    void Reset();

private:
    void OnFetched(bool ok);
    void Distribute();
    std::optional<std::string> Raw(const std::string& key) const;
    std::string RegisteredDefault(const std::string& key) const;

    bool _initOnce = false;
    bool _isDebug = false;
    double _fetchIntervalHours = DefaultUpdateHours;
    std::map<std::string, std::string> _defaultValues;
    std::map<std::string, nlohmann::json> _model;
    std::map<std::string, nlohmann::json> _modelDefaults;
    std::map<std::string, std::vector<ValueChanged>> _changeEvents;
    std::map<std::string, std::string> _lastDistributed;
    std::map<std::string, std::string> _staticValues;
    uint64_t _generation = 0; // a Reset drops answers of fetches started before it
};

} // namespace Olvo
