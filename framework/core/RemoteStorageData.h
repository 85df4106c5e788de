// The storage document exchanged with the server: {"storage_version":3,"data":{"stringData":{...},
// "intData":{...},"floatData":{...}}}, members in this order, no white space.
#pragma once
#include <string>

#include "framework/core/StorageData.h"

struct RemoteStorageData {
    int storage_version = 0;
    StorageData data;

    std::string ToJson() const;
};

void to_json(nlohmann::ordered_json& j, const RemoteStorageData& d);
void from_json(const nlohmann::ordered_json& j, RemoteStorageData& d);
