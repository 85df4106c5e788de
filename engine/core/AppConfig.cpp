/*
 * Keeps the process-wide settings in one JSON object and answers typed lookups, with the caller's
 * default as fallback. LoadFile merges a file into a copy, runs Check over the result and replaces
 * the settings only when it passes. Check walks the rule table and finds each key through FindIn,
 * the same lookup the getters use, so checking and reading agree on which value a key names. Set
 * stores without checking, so the getters still test the type of what they find.
 */
#include "engine/core/AppConfig.h"

#include <fstream>

#include "engine/core/Debug.h"

namespace engine {

namespace {
nlohmann::json& Root() {
    static nlohmann::json root = nlohmann::json::object();
    return root;
}
// The settings the application reads and the values each accepts. A --config that gives one of them
// a value of another type or outside its range is refused naming the setting, rather than the reader
// silently falling back to its default. Settings not listed here are taken as they are.
enum class Kind { Text, Integer, Number, Switch, Object, List, Area };
struct Rule {
    const char* key;
    Kind kind;
    double lo = 0, hi = 0; // Integer and Number
};
constexpr Rule kRules[] = {
    {"ads.rewardedResult", Kind::Text},
    {"assets.contentDir", Kind::Text},
    {"assets.generatedDir", Kind::Text},
    {"bundle.headKey", Kind::Integer, 0, 255},
    {"bundle.levelKey", Kind::Integer, 0, 255},
    {"bundle.tailKey", Kind::Integer, 0, 255},
    {"cdn.bucketObjectPrefix", Kind::Text},
    {"cdn.origin", Kind::Text},
    {"crypto.aesIv", Kind::Text},
    {"crypto.aesKey", Kind::Text},
    {"demo.template", Kind::Text},
    {"deviceProfile", Kind::Object},
    {"packagedDir", Kind::Text},
    {"platform", Kind::Text},
    {"remoteConfig.source", Kind::Text},
    {"review.origin", Kind::Text},
    {"safeArea", Kind::Area},
    {"render.fullRedraw", Kind::Switch},
    {"render.picturePoolMB", Kind::Integer, 0, 16384},
    {"screen.dpi", Kind::Number, 0, 10000},
    {"sdk.buildInfo", Kind::Text},
    {"sdk.debug", Kind::Switch},
    {"sdk.privacyUrl", Kind::Text},
    {"sdk.productName", Kind::Text},
    {"sdk.supportEmail", Kind::Text},
    {"sdk.termsUrl", Kind::Text},
    {"ui.fontDirs", Kind::List},
    {"urlOpener", Kind::Text},
    {"web.caFile", Kind::Text},
    {"window.height", Kind::Integer, 16, 16384},
    {"window.vsync", Kind::Switch},
    {"window.width", Kind::Integer, 16, 16384},
};

std::string Range(const Rule& r) {
    auto n = [](double v) {
        // to_string gives six decimals: 16 becomes "16.000000", then "16.", then "16". The point
        // stops the erase, so the zeros of 100 or 0 survive.
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.') t.pop_back();
        return t;
    };
    return " from " + n(r.lo) + " to " + n(r.hi);
}

// Why `v` is not a value of the rule, or empty when it is.
std::string Refusal(const Rule& r, const nlohmann::json& v) {
    switch (r.kind) {
    case Kind::Text:
        return v.is_string() ? "" : "must be a string";
    case Kind::Integer:
        if (!v.is_number_integer()) return "must be an integer" + Range(r);
        if (v.is_number_unsigned() ? v.get<uint64_t>() > r.hi
                                   : (v.get<int64_t>() < r.lo || v.get<int64_t>() > r.hi))
            return "must be an integer" + Range(r);
        return "";
    case Kind::Number:
        return v.is_number() && v.get<double>() >= r.lo && v.get<double>() <= r.hi
                   ? ""
                   : "must be a number" + Range(r);
    // Numbers pass as well because GetBool reads any nonzero number as true.
    case Kind::Switch:
        return v.is_boolean() || v.is_number() ? "" : "must be true or false";
    case Kind::Object:
        return v.is_object() ? "" : "must be an object";
    case Kind::List:
        return v.is_array() ? "" : "must be a list";
    case Kind::Area: {
        // Iterating a JSON object visits its values, so one check serves both the list and the
        // named form.
        auto allNumbers = [](const nlohmann::json& j) {
            for (auto& e : j)
                if (!e.is_number() || e.get<double>() < 0) return false;
            return true;
        };
        if (v.is_array() && v.size() == 4 && allNumbers(v)) return "";
        // Sides may be left out, and an empty object passes; an unknown name is refused so that a
        // misspelt side does not go unnoticed.
        if (v.is_object() && allNumbers(v)) {
            for (auto& [side, e] : v.items())
                if (side != "top" && side != "bottom" && side != "left" && side != "right")
                    return "has no side \"" + side + "\"";
            return "";
        }
        return "must be [x, y, width, height] or {\"top\", \"bottom\", \"left\", \"right\"} of numbers >= 0";
    }
    }
    return "";
}

} // namespace

std::string AppConfig::Check(const nlohmann::json& settings) {
    // Absent settings pass, and the first refusal in table order is the one reported, with the
    // value cut to 80 characters.
    for (const Rule& r : kRules) {
        const nlohmann::json* v = FindIn(settings, r.key);
        if (!v) continue;
        if (std::string why = Refusal(r, *v); !why.empty())
            return std::string("setting \"") + r.key + "\" " + why + " (it is " + v->dump().substr(0, 80) +
                   ")";
    }
    return {};
}

bool AppConfig::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Debug::LogError("config: cannot open " + path);
        return false;
    }
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("config: " + path + " is not a JSON object");
        return false;
    }
    // The merge is shallow: a file holding {"window": {"width": 800}} replaces the whole earlier
    // "window" object, including any height in it.
    nlohmann::json merged = Root();
    for (auto& [k, v] : j.items())
        merged[k] = v;
    // The merged whole is checked, so a bad value stored earlier by Set also makes the load fail
    // unless the file replaces it.
    if (std::string why = Check(merged); !why.empty()) {
        Debug::LogError("config: " + path + ": " + why);
        return false;
    }
    Root() = std::move(merged);
    return true;
}

// A dotted key is stored flat: Set("window.width", 800) adds one top-level member of that name,
// which FindIn prefers to a nested one.
void AppConfig::Set(const std::string& key, nlohmann::json value) {
    Root()[key] = std::move(value);
}
void AppConfig::Clear() {
    Root() = nlohmann::json::object();
}
bool AppConfig::Has(const std::string& key) {
    return Find(key) != nullptr;
}
const nlohmann::json& AppConfig::All() {
    return Root();
}

// The pointer refers into the live settings; Clear, or a later Set or LoadFile, can invalidate it,
// so copy the value before changing them.
const nlohmann::json* AppConfig::Find(const std::string& key) {
    return FindIn(Root(), key);
}

const nlohmann::json* AppConfig::FindIn(const nlohmann::json& root, const std::string& key) {
    auto direct = root.find(key);
    if (direct != root.end()) return &*direct;
    // Walks one part at a time: "window.width" takes "window" from 0, then "width" from 7. A
    // missing part or a non-object on the way ends in null.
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
// A fractional number is truncated, so 1.9 reads as 1.
int AppConfig::GetInt(const std::string& key, int def) {
    auto* v = Find(key);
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
    if (v->is_number()) return v->get<double>() != 0;
    return def;
}

} // namespace engine
