/*
 * Maps the storage document to and from JSON; the library reaches the two free functions by
 * argument-dependent lookup, also from ToJson.
 */
#include "framework/core/RemoteStorageData.h"

std::string RemoteStorageData::ToJson() const {
    nlohmann::ordered_json j = *this;
    return j.dump();
}

void to_json(nlohmann::ordered_json& j, const RemoteStorageData& d) {
    j = nlohmann::ordered_json::object();
    j["storage_version"] = d.storage_version;
    j["data"] = d.data;
}

void from_json(const nlohmann::ordered_json& j, RemoteStorageData& d) {
    // A missing or null member leaves the field unchanged, so a default-built document keeps
    // version 0.
    if (auto it = j.find("storage_version"); it != j.end() && !it->is_null())
        d.storage_version = it->get<int>();
    if (auto it = j.find("data"); it != j.end() && !it->is_null()) d.data = it->get<StorageData>();
}
