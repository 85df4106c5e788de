/*
 * Keeps typed settings in a map in memory and moves them to and from a JSON file. Nearly every
 * public call takes the store's lock and then goes through Ready, which loads the file on first
 * use and switches files when the engine's data folder has moved. Setters only change the map and
 * mark it dirty; Save writes the whole map and clears the mark once the write succeeds. Open pins
 * a chosen file until Close, which returns to the default one. Loading checks the complete file
 * before any of its values are used.
 */
#include "engine/platform/PrefsStore.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <variant>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

// File layout: {"format":"vantorelle-prefs","version":1,"entries":{"key":{"int":1},"k2":{"float":0.5},
// "k3":{"string":"x"}}}. Floats that JSON cannot hold (NaN, infinities) are written as text.
constexpr const char* kFormat = "vantorelle-prefs";
constexpr int kVersion = 1;

// All fields are guarded by the mutex. The path, the values and the dirty flag belong together:
// the flag says that the values differ from what was last loaded from or written to that path.
struct Store {
    std::recursive_mutex mutex;
    std::map<std::string, Value> values;
    std::string path;
    bool opened = false;
    // Set by Open and cleared by Close. While it is set, a new engine generation does not move the
    // store to the default file.
    bool explicitPath = false;
    // The engine generation for which the path was last checked, so Ready works out the default
    // path again only after the engine is set up anew.
    uint64_t engineGeneration = 0;
    bool dirty = false;
};

Store& S() {
    static Store* s = new Store(); // outlives static teardown; saves may come late
    return *s;
}

// JSON has no form for NaN or infinity, so these become text that FloatFromJson understands.
// Widening to double is exact, so an ordinary float reads back unchanged: 0.1f is written as about
// 0.10000000149 and narrows to the same float.
nlohmann::json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

// Takes any JSON number, so a hand-edited {"float":1} loads as 1.0. Of texts it takes just the
// three that FloatToJson writes; on false, out is untouched.
bool FloatFromJson(const nlohmann::json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan")
            out = std::nanf("");
        else if (s == "inf")
            out = INFINITY;
        else if (s == "-inf")
            out = -INFINITY;
        else
            return false;
        return true;
    }
    return false;
}

// Fills out entry by entry and stops at the first bad one, so on false the map may be half filled
// and must be discarded. why then holds the reason for the log.
bool Parse(const std::string& text, std::map<std::string, Value>& out, std::string& why) {
    // The last argument turns parse exceptions off; broken text gives a discarded value, tested
    // next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    if (j.value("format", "") != kFormat) {
        why = "not a settings file";
        return false;
    }
    auto entries = j.find("entries");
    if (entries == j.end() || !entries->is_object()) {
        why = "no entries";
        return false;
    }
    for (auto& [key, e] : entries->items()) {
        // The single member names the type and holds the value. {"int":1,"float":1} is refused
        // because the type would be ambiguous.
        if (!e.is_object() || e.size() != 1) {
            why = "bad entry '" + key + "'";
            return false;
        }
        auto it = e.begin();
        // The value must suit its tag: {"int":1.5} matches no branch and ends as a bad entry.
        if (it.key() == "int" && it->is_number_integer()) {
            out[key] = it->get<int>();
        } else if (it.key() == "float") {
            float f = 0;
            if (!FloatFromJson(*it, f)) {
                why = "bad float '" + key + "'";
                return false;
            }
            out[key] = f;
        } else if (it.key() == "string" && it->is_string()) {
            out[key] = it->get<std::string>();
        } else {
            why = "bad entry '" + key + "'";
            return false;
        }
    }
    return true;
}

std::string Serialise(const std::map<std::string, Value>& values) {
    // Made an object explicitly, because a default json value is null. An empty store would then
    // write "entries":null, which Parse rejects.
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [key, v] : values) {
        if (auto* i = std::get_if<int>(&v))
            entries[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            entries[key] = {{"float", FloatToJson(*f)}};
        else
            entries[key] = {{"string", std::get<std::string>(v)}};
    }
    nlohmann::json doc = {{"format", kFormat}, {"version", kVersion}, {"entries", std::move(entries)}};
    // Text that is not valid UTF-8 is written with replacement characters rather than failing the save.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Reads `path` into the store. A missing file is an empty store; a broken one is logged and moved
// aside so the next Save does not destroy what may still be recovered by hand.
bool Load(Store& s, const std::string& path) {
    // The store is reset and bound to the path before anything can fail. Each return below thus
    // leaves it open and clean, and a failed load is not repeated by every later call.
    s.values.clear();
    s.dirty = false;
    s.path = path;
    s.opened = true;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::string text, error;
    if (!AtomicFile::Read(path, text, &error)) {
        Debug::LogError("PrefsStore: " + error + "; starting with no stored settings");
        return false;
    }
    // Parsed into a separate map so that entries read before an error never reach the store.
    std::map<std::string, Value> parsed;
    std::string why;
    if (!Parse(text, parsed, why)) {
        std::string aside = path + ".corrupt";
        // The rename overwrites ec, and the log mentions the kept copy only if the rename worked.
        std::filesystem::rename(path, aside, ec);
        Debug::LogError("PrefsStore: " + path + " is unreadable (" + why +
                        "); starting with no stored settings" +
                        (ec ? std::string() : "; the file was kept as " + aside));
        return false;
    }
    s.values = std::move(parsed);
    return true;
}

// The default file follows the engine's data folder, which changes when the engine is set up again.
Store& Ready() {
    // The caller must already hold the mutex, as nothing here takes it.
    Store& s = S();
    uint64_t gen = Engine::Instance().Generation();
    if (!s.opened || (!s.explicitPath && s.engineGeneration != gen)) {
        std::string path = PrefsStore::DefaultFilePath();
        // A new generation with the same path keeps the values in memory, unsaved ones included.
        // Only a different path causes a load, and the warning must come first because Load clears
        // the dirty flag.
        if (!s.opened || path != s.path) {
            if (s.dirty) Debug::LogWarning("PrefsStore: unsaved settings of " + s.path + " were dropped");
            Load(s, path);
        }
        s.engineGeneration = gen;
    }
    return s;
}

// Types are not converted: a key stored as int 3 gives GetFloat its default, just as a missing key
// does.
template <class T> T GetTyped(const std::string& key, const T& def) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

template <class T> void SetTyped(const std::string& key, T value) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // Writing the same value of the same type leaves the store clean, so the next Save need
        // not touch the disk. A value of another type replaces the old one, type included.
        if (auto* v = std::get_if<T>(&it->second); v && *v == value) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(key, std::move(value));
    }
    s.dirty = true;
}

} // namespace

int PrefsStore::GetInt(const std::string& key, int defaultValue) {
    return GetTyped<int>(key, defaultValue);
}
void PrefsStore::SetInt(const std::string& key, int value) {
    SetTyped<int>(key, value);
}
float PrefsStore::GetFloat(const std::string& key, float defaultValue) {
    return GetTyped<float>(key, defaultValue);
}
void PrefsStore::SetFloat(const std::string& key, float value) {
    SetTyped<float>(key, value);
}
std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) {
    return GetTyped<std::string>(key, defaultValue);
}
void PrefsStore::SetString(const std::string& key, const std::string& value) {
    SetTyped<std::string>(key, value);
}

bool PrefsStore::HasKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    return s.values.count(key) != 0;
}

void PrefsStore::DeleteKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    // Deleting an absent key changes nothing and must not cause a write.
    if (s.values.erase(key)) s.dirty = true;
}

void PrefsStore::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    // Tested before the clear, since afterwards the map is always empty. The file keeps its old
    // entries until Save.
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

// The dirty flag is cleared only after a successful write, which is what makes a later call try
// again. The lock is held during the write, so no setter can slip a change in between writing and
// clearing.
bool PrefsStore::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    if (!s.dirty) return true;
    std::string error;
    if (!AtomicFile::Write(s.path, Serialise(s.values), &error)) {
        Debug::LogError("PrefsStore: saving failed: " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

// The path becomes current even when loading fails, so a later Save writes there.
bool PrefsStore::Open(const std::string& path) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.explicitPath = true;
    s.engineGeneration = Engine::Instance().Generation();
    return Load(s, path);
}

// Does not save: pending changes are dropped, so call Save first to keep them. Clearing opened is
// what makes the next access load the default file.
void PrefsStore::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.dirty = false;
    s.opened = false;
    s.explicitPath = false;
    s.path.clear();
}

// Goes through Ready, so asking for the path can itself load the file or switch to another.
std::string PrefsStore::FilePath() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return Ready().path;
}

// Uses no store state and takes no lock; Ready calls it while holding the store's mutex. Asking
// for it can create the data folder.
std::string PrefsStore::DefaultFilePath() {
    return (std::filesystem::path(Platform::PersistentDataPath()) / "prefs.json").string();
}

bool PrefsStore::HasUnsavedChanges() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return Ready().dirty;
}

// Values appear without type tags, and floats that are not finite appear as text, so
// {"a":1,"b":"inf"} is for display and cannot be loaded as a settings file.
nlohmann::json PrefsStore::Snapshot() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, v] : s.values) {
        if (auto* i = std::get_if<int>(&v))
            out[key] = *i;
        else if (auto* f = std::get_if<float>(&v))
            out[key] = FloatToJson(*f);
        else
            out[key] = std::get<std::string>(v);
    }
    return out;
}

// Keys come out in the map's sorted order, not in the order they were set.
std::vector<std::string> PrefsStore::Keys() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    std::vector<std::string> keys;
    for (auto& [key, v] : s.values)
        keys.push_back(key);
    return keys;
}

} // namespace engine
