/*
 * Keeps typed settings in PrefsStore and remembers, in an ordered list, which keys were written
 * and with what type. A write checks the key, records its type through Register and then stores
 * the value under the player id plus the key; a read goes straight to the store and does not
 * consult the list. The list is stored under one key without a player id, so the ids used on a
 * device share it while their values stay apart. The constructor loads it, and GetRemoteData walks
 * it to gather the values for the server.
 */
#include "framework/core/LocalStorageKit.h"

#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"
#include "framework/core/LogKit.h"

using engine::PrefsStore;

LocalStorageKit::LocalStorageKit() {
    std::string text = PrefsStore::GetString(STORAGE_ALL_KEYS_KEY, "");
    if (text.empty()) return;
    // A broken registry must not stop start-up: the values themselves stay in the store, and the
    // registry is rebuilt as keys are written again.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    // With exceptions switched off, a failed parse comes back as a discarded value. Valid JSON of
    // another kind, such as an array, is refused here too, because the loop below needs key and
    // type pairs.
    if (j.is_discarded() || !j.is_object()) {
        LogKit::E(
            std::string("LocalStorageKit: the stored key registry cannot be read; starting with an empty "
                        "registry: ") +
            text.substr(0, 200));
        return;
    }
    for (auto& [key, type] : j.items()) {
        // The range check comes before the cast because only 0 to 3 name a TypeEnum value: from
        // {"a":1,"b":7}, a is kept as Float and b is dropped.
        if (!type.is_number_integer() || type.get<int64_t>() < 0 || type.get<int64_t>() > 3) {
            LogKit::E("LocalStorageKit: the key registry entry '" + key +
                      "' has no valid type and is left out");
            continue;
        }
        _key2Type.emplace_back(key, static_cast<TypeEnum>(type.get<int>()));
    }
}

bool LocalStorageKit::CheckKey(const std::string& key) {
    if (!key.empty()) return true;
    LogKit::E("key 为空");
    return false;
}

std::string LocalStorageKit::GetDeviceId() {
    return engine::Platform::DeviceUniqueIdentifier();
}

std::string LocalStorageKit::GetPlayerID() {
    // The device id is fetched on first need and then cached as the player id. A later SetPlayerID
    // does not move values: those written before it stay under the old prefix.
    if (_playerID.empty()) _playerID = GetDeviceId();
    return _playerID;
}

void LocalStorageKit::SetPlayerID(const std::string& id) {
    if (id.empty()) {
        LogKit::E("id 为空");
        return;
    }
    _playerID = id;
}

std::string LocalStorageKit::AppendID(const std::string& key) {
    // With player id "p7", the key "BGM_VOLUME" is stored as "p7_BGM_VOLUME".
    return GetPlayerID() + "_" + key;
}

std::string LocalStorageKit::RegistryJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, type] : _key2Type)
        j[key] = static_cast<int>(type);
    return j.dump();
}

// A known key has its type replaced in place, so the registry keeps the order of first writes. The
// full registry text goes back to the store on each call, even when nothing changed.
void LocalStorageKit::Register(const std::string& key, TypeEnum type) {
    bool found = false;
    for (auto& entry : _key2Type) {
        if (entry.first == key) {
            entry.second = type;
            found = true;
            break;
        }
    }
    if (!found) _key2Type.emplace_back(key, type);
    PrefsStore::SetString(STORAGE_ALL_KEYS_KEY, RegistryJson());
}

void LocalStorageKit::SetData(const std::string& key, int value) {
    if (!CheckKey(key)) return;
    Register(key, TypeEnum::Int);
    PrefsStore::SetInt(AppendID(key), value);
}

void LocalStorageKit::SetData(const std::string& key, float value) {
    if (!CheckKey(key)) return;
    Register(key, TypeEnum::Float);
    PrefsStore::SetFloat(AppendID(key), value);
}

void LocalStorageKit::SetData(const std::string& key, const std::string& value) {
    if (!CheckKey(key)) return;
    Register(key, TypeEnum::String);
    PrefsStore::SetString(AppendID(key), value);
}

void LocalStorageKit::SetData(const std::string& key, bool value) {
    if (!CheckKey(key)) return;
    Register(key, TypeEnum::Bool);
    PrefsStore::SetInt(AppendID(key), value ? 1 : 0);
}

int LocalStorageKit::GetData(const std::string& key, int defaultVal) {
    if (!CheckKey(key)) return defaultVal;
    return PrefsStore::GetInt(AppendID(key), defaultVal);
}

float LocalStorageKit::GetData(const std::string& key, float defaultVal) {
    if (!CheckKey(key)) return defaultVal;
    return PrefsStore::GetFloat(AppendID(key), defaultVal);
}

std::string LocalStorageKit::GetData(const std::string& key, const std::string& defaultVal) {
    if (!CheckKey(key)) return defaultVal;
    return PrefsStore::GetString(AppendID(key), defaultVal);
}

bool LocalStorageKit::GetData(const std::string& key, bool defaultVal) {
    if (!CheckKey(key)) return defaultVal;
    // Bools are stored as the integers 1 and 0, so any other number found under the key reads as
    // false.
    return PrefsStore::GetInt(AppendID(key), defaultVal ? 1 : 0) == 1;
}

bool LocalStorageKit::Save() {
    return PrefsStore::Save();
}

void LocalStorageKit::OnApplicationPause(bool pause) {
    if (pause) Save();
}

void LocalStorageKit::Destroy() {
    Save();
}

int LocalStorageKit::GetStorageVersion() {
    return GetData(STORAGE_VERSION_KEY, 0);
}

void LocalStorageKit::SetStorageVersion(int version) {
    SetData(STORAGE_VERSION_KEY, version);
    LogKit::E("更新Storage Version：" + std::to_string(version));
}

// Only the list of keys and types is replaced; the values are not touched, so a key dropped here
// keeps its stored value but no longer appears in GetRemoteData.
void LocalStorageKit::ReplaceRegistry(std::vector<std::pair<std::string, TypeEnum>> registry) {
    _key2Type = std::move(registry);
    PrefsStore::SetString(STORAGE_ALL_KEYS_KEY, RegistryJson());
}

RemoteStorageData LocalStorageKit::GetRemoteData() {
    RemoteStorageData doc;
    for (const auto& [key, type] : _key2Type) {
        // The type of the default argument picks the GetData overload, so it has to match the
        // registered type. A key with no value under the current player id yields that default.
        switch (type) {
        case TypeEnum::String:
            doc.data.stringData[key] = GetData(key, std::string());
            break;
        case TypeEnum::Float:
            doc.data.floatData[key] = GetData(key, 0.f);
            break;
        case TypeEnum::Int:
            doc.data.intData[key] = GetData(key, 0);
            break;
        case TypeEnum::Bool:
            break;
        }
    }
    // SetStorageVersion goes through SetData, so once set, the version is also a registered Int
    // key and appears in intData as well as here.
    doc.storage_version = GetStorageVersion();
    return doc;
}
