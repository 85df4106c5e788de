#include "engine/platform/PrefsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// Integers are held as 64-bit: a value wider than an int (written by a newer build, or by hand) is kept
// as it is and written back unchanged, and GetInt refuses it rather than wrapping it.
using Value = std::variant<int64_t, float, std::string>;

// File layout: {"format":"vantorelle-prefs","version":1,"entries":{"key":{"int":1},"k2":{"float":0.5},
// "k3":{"string":"x"}}}. Floats that JSON cannot hold (NaN, infinities) are written as text.
constexpr const char* kFormat = "vantorelle-prefs";
constexpr int kVersion = 1;
// Copies of unreadable files kept beside the store ("prefs.json.3.corrupt"); the oldest goes first.
constexpr int kKeptCorruptCopies = 5;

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

// One entry of the file into `out`; false with `why` set when it is not a value this store writes.
bool ParseEntry(const nlohmann::json& e, Value& out, std::string& why) {
    if (!e.is_object() || e.size() != 1) {
        why = "not an object with one typed value";
        return false;
    }
    auto it = e.begin();
    if (it.key() == "int") {
        if (it->is_number_integer() && !(it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX)) {
            out = it->get<int64_t>();
            return true;
        }
        why = it->is_number_integer() ? "an integer beyond 64 bits" : "an int that is not an integer";
        return false;
    }
    if (it.key() == "float") {
        float f = 0;
        if (FloatFromJson(*it, f)) {
            out = f;
            return true;
        }
        why = "a float that is not a number";
        return false;
    }
    if (it.key() == "string") {
        if (it->is_string()) {
            out = it->get<std::string>();
            return true;
        }
        why = "a string that is not text";
        return false;
    }
    why = "an unknown type '" + it.key() + "'";
    return false;
}

// False with `why` set when the text is not a settings file at all. A bad entry inside a good file
// costs only that entry: it is logged and left out, every other value is kept.
bool Parse(const std::string& text, std::map<std::string, Value>& out, std::string& why) {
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
        Value v;
        std::string bad;
        if (ParseEntry(e, v, bad))
            out[key] = std::move(v);
        else
            Debug::LogError("PrefsStore: the stored setting '" + key + "' is dropped: " + bad + " (" +
                            e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 120) +
                            ")");
    }
    return true;
}

std::string Serialise(const std::map<std::string, Value>& values) {
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [key, v] : values) {
        if (auto* i = std::get_if<int64_t>(&v))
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

// The numbers of the copies of `path` set aside so far ("<path>.<n>.corrupt"), oldest first.
std::vector<uint64_t> CorruptCopies(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<uint64_t> numbers;
    const fs::path p(path);
    const std::string prefix = p.filename().string() + ".", suffix = ".corrupt";
    std::error_code ec;
    for (auto it = fs::directory_iterator(p.parent_path().empty() ? "." : p.parent_path(), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix))
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 18) continue;
        numbers.push_back(std::stoull(digits));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Moves an unreadable file out of the way under a new number, so no earlier copy is overwritten, and
// keeps the last few. The path it now has, or empty when it could not be moved.
std::string SetAside(const std::string& path) {
    std::vector<uint64_t> copies = CorruptCopies(path);
    const uint64_t next = copies.empty() ? 1 : copies.back() + 1;
    const std::string aside = path + "." + std::to_string(next) + ".corrupt";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) return {};
    copies.push_back(next);
    for (size_t i = 0; i + kKeptCorruptCopies < copies.size(); ++i)
        std::filesystem::remove(path + "." + std::to_string(copies[i]) + ".corrupt", ec);
    return aside;
}

// Reads `path` into the store. A missing file is an empty store; a broken one is logged and moved
// aside so the next Save does not destroy what may still be recovered by hand.
bool Load(Store& s, const std::string& path) {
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
    std::map<std::string, Value> parsed;
    std::string why;
    if (!Parse(text, parsed, why)) {
        std::string aside = SetAside(path);
        Debug::LogError("PrefsStore: " + path + " is unreadable (" + why +
                        "); starting with no stored settings" +
                        (aside.empty() ? std::string() : "; the file was kept as " + aside));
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
    const int64_t v = GetTyped<int64_t>(key, defaultValue);
    if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    Debug::LogError("PrefsStore: the stored setting '" + key + "' holds " + std::to_string(v) +
                    ", beyond a 32-bit integer; it is kept as it is and the default is used");
    return defaultValue;
}
void PrefsStore::SetInt(const std::string& key, int value) {
    SetTyped<int64_t>(key, value);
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

nlohmann::json PrefsStore::Snapshot() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, v] : s.values) {
        if (auto* i = std::get_if<int64_t>(&v))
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
