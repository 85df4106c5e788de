/*
 * Holds the process-wide settings in one JSON object that files and Set write into and the typed
 * getters read through Find. A getter returns the caller's default when the key is missing or its
 * value has an unsuitable type.
 */
#include "engine/core/AppConfig.h"

#include <fstream>

#include "engine/core/Debug.h"

namespace engine {

namespace {
nlohmann::json& Root() {
    // Built on first use, so static initializers in other source files can already read or set
    // values.
    static nlohmann::json root = nlohmann::json::object();
    return root;
}
} // namespace

bool AppConfig::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Debug::LogError("config: cannot open " + path);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("config: " + path + " is not a JSON object");
        return false;
    }
    // Merges top-level members only: loading {"a":{"x":1}} and then {"a":{"y":2}} leaves a with y
    // alone.
    for (auto& [k, v] : j.items()) Root()[k] = v;
    return true;
}

// A dotted key is stored as one flat member, which Find tries before it walks nested objects, so
// it overrides a nested value from a file.
void AppConfig::Set(const std::string& key, nlohmann::json value) { Root()[key] = std::move(value); }
void AppConfig::Clear() { Root() = nlohmann::json::object(); }
bool AppConfig::Has(const std::string& key) { return Find(key) != nullptr; }
const nlohmann::json& AppConfig::All() { return Root(); }

// Tries the whole key first, then each dotted part one level deeper: "bundle.levelKey" looks up
// bundle and then levelKey inside it. The result points into the shared object, so use it before
// the settings change.
const nlohmann::json* AppConfig::Find(const std::string& key) {
    const nlohmann::json& root = Root();
    auto direct = root.find(key);
    if (direct != root.end()) return &*direct;
    const nlohmann::json* cur = &root;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!cur->is_object()) return nullptr;
        auto it = cur->find(part);
        if (it == cur->end()) return nullptr;
        cur = &*it;
        if (dot == std::string::npos) return cur;
        start = dot + 1;
    }
}

std::string AppConfig::GetString(const std::string& key, const std::string& def) {
    auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : def;
}
int AppConfig::GetInt(const std::string& key, int def) {
    auto* v = Find(key);
    // A fractional number is accepted and cut toward zero: 2.7 gives 2.
    return v && v->is_number() ? v->get<int>() : def;
}
double AppConfig::GetDouble(const std::string& key, double def) {
    auto* v = Find(key);
    return v && v->is_number() ? v->get<double>() : def;
}
bool AppConfig::GetBool(const std::string& key, bool def) {
    auto* v = Find(key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    // Numbers count as true unless zero, so 0.5 is true; a string such as "true" gives the
    // default.
    if (v->is_number()) return v->get<double>() != 0;
    return def;
}

} // namespace engine
