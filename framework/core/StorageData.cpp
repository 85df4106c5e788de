/*
 * Converts the three value groups of a storage document to and from JSON. Reading merges into the
 * target: keys the document lacks keep the value they already had there.
 */
#include "framework/core/StorageData.h"

#include <cstdint>

#include "framework/core/LogKit.h"

namespace {
template <class M> nlohmann::ordered_json MapToJson(const M& m) {
    // Starting from an explicit object makes an empty map come out as {} instead of null.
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
    for (auto& [k, v] : it->items()) {
        if constexpr (std::is_same_v<V, int>) {
            // A whole number wider than an int is refused, never wrapped: the key keeps its stored value.
            if (v.is_number_integer() &&
                (v.is_number_unsigned()
                     ? v.template get<uint64_t>() > INT32_MAX
                     : v.template get<int64_t>() < INT32_MIN || v.template get<int64_t>() > INT32_MAX)) {
                LogKit::E("StorageData: '" + k + "' holds " + v.dump() +
                          ", beyond a 32-bit integer; it is left out and the stored value kept");
                continue;
            }
        }
        // A value of an incompatible type, such as text in intData, makes get throw; entries read
        // before it are already in the map.
        out[k] = v.template get<V>();
    }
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
