/*
 * Maps the three typed value maps to and from one JSON object, a member for each map, through two
 * shared templates.
 */
#include "framework/core/StorageData.h"

namespace {
template <class M> nlohmann::ordered_json MapToJson(const M& m) {
    // Starts from an explicit object so that an empty map is written as {} and not as null.
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (const auto& [k, v] : m)
        o[k] = v;
    return o;
}
template <class V>
void MapFromJson(const nlohmann::ordered_json& j, const char* name,
                 nlohmann::ordered_map<std::string, V>& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    // Entries are merged into out: a key already there takes the new value, and other keys stay.
    for (auto& [k, v] : it->items())
        out[k] = v.template get<V>();
}
} // namespace

void to_json(nlohmann::ordered_json& j, const StorageData& d) {
    j = nlohmann::ordered_json::object();
    j["stringData"] = MapToJson(d.stringData);
    j["intData"] = MapToJson(d.intData);
    j["floatData"] = MapToJson(d.floatData);
}

void from_json(const nlohmann::ordered_json& j, StorageData& d) {
    MapFromJson(j, "stringData", d.stringData);
    MapFromJson(j, "intData", d.intData);
    MapFromJson(j, "floatData", d.floatData);
}
