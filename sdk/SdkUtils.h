// Small helpers of the SDK core: map merging, a seeded random pick and a JSON reader that reports
// instead of throwing.
#pragma once
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

namespace Olvo {

struct IEnumerableExtension {
    // Copies every entry of `source` into `target`; a shared key takes the source's value only when
    // `overwrite`.
    template <class K, class V>
    static void AddRange(std::map<K, V>& target, const std::map<K, V>& source, bool overwrite) {
        for (const auto& [k, v] : source) {
            auto [it, inserted] = target.emplace(k, v);
            if (!inserted && overwrite) it->second = v;
        }
    }
};

struct ListUtil {
    // One element chosen uniformly with a generator seeded by `seed`; none (logged) for an empty list.
    template <class T> static std::optional<T> RandomOne(const std::vector<T>& list, unsigned seed) {
        if (list.empty()) {
            engine::Debug::LogError("list is null or empty");
            return std::nullopt;
        }
        std::mt19937 rng(seed);
        std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
        return list[pick(rng)];
    }
};

struct OlvoSDKUtils {
    // Every entry of `source`, then every entry of `other` (replacing same-named keys); either may be
    // missing.
    static nlohmann::json MergeDictionary(const nlohmann::json* source, const nlohmann::json* other) {
        nlohmann::json out = nlohmann::json::object();
        for (const nlohmann::json* j : {source, other})
            if (j && j->is_object())
                for (auto& [k, v] : j->items())
                    out[k] = v;
        return out;
    }
};

struct JsonParser {
    // None for text that is not JSON or that does not map to T (logged as an exception).
    template <class T> static std::optional<T> ToObject(const std::string& text) {
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        try {
            return j.get<T>();
        } catch (const std::exception& e) {
            engine::Debug::LogException(std::string("JsonParser: ") + e.what());
            return std::nullopt;
        }
    }
};

} // namespace Olvo
