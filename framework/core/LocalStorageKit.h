// Typed key-value storage (int, float, string, bool) over the engine's stored settings, keys scoped by
// a player id (the stored random device id unless set), plus a registry of every key written and its
// type. Setters change memory only; Save, a pause or the host's teardown writes to disk.
// The remote copy on the game server is LocalStorageRemote's (framework/net), beside the gateway.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "framework/core/RemoteStorageData.h"

class LocalStorageKit {
public:
    enum class TypeEnum { Int = 0, Float = 1, String = 2, Bool = 3 };

    static constexpr const char* STORAGE_ALL_KEYS_KEY = "STORAGE_ALL_KEYS_KEY";
    static constexpr const char* STORAGE_VERSION_KEY = "STORAGE_VERSION_KEY";

    // Reads the stored key registry; an unreadable one is logged and treated as empty.
    LocalStorageKit();

    void SetData(const std::string& key, int value);
    void SetData(const std::string& key, float value);
    void SetData(const std::string& key, const std::string& value);
    void SetData(const std::string& key, const char* value) { SetData(key, std::string(value ? value : "")); }
    void SetData(const std::string& key, bool value);

    int GetData(const std::string& key, int defaultVal);
    float GetData(const std::string& key, float defaultVal);
    std::string GetData(const std::string& key, const std::string& defaultVal);
    std::string GetData(const std::string& key, const char* defaultVal) {
        return GetData(key, std::string(defaultVal ? defaultVal : ""));
    }
    bool GetData(const std::string& key, bool defaultVal);

    // Flushes the stored settings to disk; false when the write failed (logged by the store).
    bool Save();
    void OnApplicationPause(bool pause);
    void Destroy();

    void SetPlayerID(const std::string& id);
    std::string GetPlayerID();
    std::string GetDeviceId();

    int GetStorageVersion();
    void SetStorageVersion(int version);

    // Every registered non-bool key's value, in registry order, with the local version.
    RemoteStorageData GetRemoteData();

    // The registry becomes exactly `registry` (a downloaded copy's keys), stored at once.
    void ReplaceRegistry(std::vector<std::pair<std::string, TypeEnum>> registry);

    bool IsCloudStorage() const { return _isCloudStorage; }
    // The registry in order, and its stored text ({"BGM_VOLUME":1,"BGM_MUTE":0}).
    const std::vector<std::pair<std::string, TypeEnum>>& Key2Type() const { return _key2Type; }
    std::string RegistryJson() const;

private:
    std::string AppendID(const std::string& key);
    bool CheckKey(const std::string& key);
    void Register(const std::string& key, TypeEnum type);

    std::string _playerID;
    std::vector<std::pair<std::string, TypeEnum>> _key2Type;
    bool _isCloudStorage = true;
};
