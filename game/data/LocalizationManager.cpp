/*
 * Loads term tables from JSON into one static map and answers lookups from it. Tables come in
 * through the asset database on the first translation or from a folder; both paths end in
 * LoadTable. GetTranslation walks the fallbacks and ends with the term itself, so a missing text
 * shows as its key.
 */
#include "game/data/LocalizationManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"

namespace {
// "zh-TW" gives "zh"; a code with no hyphen comes back whole, as find then returns npos.
std::string BaseLanguage(const std::string& code) {
    return code.substr(0, code.find('-'));
}
} // namespace

bool LocalizationManager::LoadTable(const std::string& code, const std::string& jsonText) {
    // With exceptions off, bad syntax yields a discarded value, caught by the next test.
    auto j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("terms") || !j["terms"].is_object()) {
        engine::Debug::LogError("Localization: table " + code + " is not a terms document");
        return false;
    }
    // Merges into a table already there: a repeated term takes the newer text, other terms stay,
    // and non-string texts are skipped.
    auto& table = _tables[code];
    for (auto& [term, text] : j["terms"].items())
        if (text.is_string()) table[term] = text.get<std::string>();
    return true;
}

bool LocalizationManager::LoadDirectory(const std::string& dir) {
    std::error_code ec;
    bool any = false;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The index shares the folder and extension but holds no terms.
        if (entry.path().stem() == "languages") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        any |= LoadTable(entry.path().stem().string(), ss.str());
    }
    if (!any) engine::Debug::LogError("Localization: no tables in " + dir);
    // One table read here is enough to keep EnsureLoaded from loading the shipped ones.
    _loaded = _loaded || any;
    return any;
}

void LocalizationManager::EnsureLoaded() {
    if (_loaded) return;
    // Set before the reading, so a missing index is logged once and not at every translation; only
    // Clear allows another try.
    _loaded = true;
    const std::string folder = "Assets/VantorelleGame/Localization/";
    auto index = engine::AssetDatabase::LoadText(folder + "languages.json");
    auto j = index ? nlohmann::json::parse(*index, nullptr, false) : nlohmann::json();
    if (!j.is_object() || !j.contains("languages") || !j["languages"].is_array()) {
        engine::Debug::LogError("Localization: no language index at " + folder + "languages.json");
        return;
    }
    for (auto& code : j["languages"]) {
        if (!code.is_string()) continue;
        auto text = engine::AssetDatabase::LoadText(folder + code.get<std::string>() + ".json");
        if (text) LoadTable(code.get<std::string>(), *text);
    }
}

bool LocalizationManager::IsRTL(const std::string& code) {
    const std::string base = BaseLanguage(code);
    return base == "ar" || base == "he" || base == "fa" || base == "ur";
}

// The pointer leads into the table itself, so it must not be kept past Clear.
const std::string* LocalizationManager::Find(const std::string& code, const std::string& term) {
    auto t = _tables.find(code);
    if (t == _tables.end()) return nullptr;
    auto it = t->second.find(term);
    return it == t->second.end() ? nullptr : &it->second;
}

std::string LocalizationManager::GetTranslation(const std::string& term) {
    return GetTranslation(term, _currentCode);
}

std::string LocalizationManager::GetTranslation(const std::string& term, const std::string& code) {
    EnsureLoaded();
    if (auto s = Find(code, term)) return *s;
    const std::string base = BaseLanguage(code);
    // Sibling tables are tried in code order and the first that has the term wins: for "pt-BR",
    // "pt" comes before "pt-PT".
    for (auto& [tableCode, table] : _tables) {
        if (tableCode == code || BaseLanguage(tableCode) != base) continue;
        auto it = table.find(term);
        if (it != table.end()) return it->second;
    }
    if (auto s = Find("en", term)) return *s;
    return term;
}

std::vector<std::string> LocalizationManager::Terms(const std::string& code) {
    std::vector<std::string> out;
    auto t = _tables.find(code);
    if (t != _tables.end())
        for (auto& [term, text] : t->second)
            out.push_back(term);
    return out;
}

void LocalizationManager::Clear() {
    _tables.clear();
    _currentCode = "en";
    _loaded = false;
}
