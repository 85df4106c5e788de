// Helpers for reading JSON members into plain record fields the way the game's records expect:
// a missing or null member leaves the field as it is, a member of the wrong type throws.
#pragma once
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/LogKit.h"

namespace JsonFields {

inline void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw std::invalid_argument(std::string(what) + ": JSON object expected");
}

template <class T> void Read(const nlohmann::json& j, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) throw std::invalid_argument(std::string(name) + ": boolean expected");
        field = it->template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!it->is_number_integer()) throw std::invalid_argument(std::string(name) + ": integer expected");
        const bool fits =
            it->is_number_unsigned()
                ? it->template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                : (it->template get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                   it->template get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max()));
        if (!fits) throw std::out_of_range(std::string(name) + ": integer out of range");
        field = it->template get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) throw std::invalid_argument(std::string(name) + ": string expected");
        field = it->template get<std::string>();
    } else {
        field = it->template get<T>();
    }
}

// A typed remote value outside its sound range [lo, hi] becomes the built-in value, with an error line
// naming the configuration's key and the member ("game_value_config.hint_cost_coin"). A negative price
// or count, or a list too long to be meant, never reaches the game.
template <class T>
bool KeepInRange(const std::string& key, const std::string& member, T& field, T lo, T hi, T builtIn) {
    if (field >= lo && field <= hi) return true;
    LogKit::E("RemoteConfig: " + key + "." + member + " is " + std::to_string(field) + ", outside " +
              std::to_string(lo) + ".." + std::to_string(hi) + "; the built-in " + std::to_string(builtIn) +
              " is used");
    field = builtIn;
    return false;
}

} // namespace JsonFields
