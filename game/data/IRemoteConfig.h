// One typed remote configuration: it names its remote key, fills its built-in defaults, reads its
// fields from the key's JSON, and may repair or act on a freshly fetched value. The registry
// (RemoteConfig) creates, caches and re-reads these; a configuration never fetches by itself.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual std::string remoteKey() const = 0;
    virtual void InitConfig() = 0;
    virtual void CheatConfig() {}
    virtual void FetchRemoteSuccess() {}
    // Members matched to fields by name; absent or null members keep the field's zero value, unknown
    // members are ignored; a member of the wrong type or a non-object throws.
    virtual void FromJson(const nlohmann::json& j) = 0;
};
