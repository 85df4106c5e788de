// The values of one storage document, by value type, in registry order. Bool keys have no place here.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

struct StorageData {
    nlohmann::ordered_map<std::string, std::string> stringData;
    nlohmann::ordered_map<std::string, int> intData;
    nlohmann::ordered_map<std::string, float> floatData;
};

void to_json(nlohmann::ordered_json& j, const StorageData& d);
void from_json(const nlohmann::ordered_json& j, StorageData& d);
