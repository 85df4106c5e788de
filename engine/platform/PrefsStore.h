// The engine's stored settings: int, float and string values by key, read with a default, kept in
// memory and written to one file in the persistent data folder only on Save (atomically, so a crash
// leaves the old or the new file). An entry of the wrong shape is logged and dropped alone; a file
// that is not a settings file at all is logged, set aside under a new number beside it ("prefs.json.2
// .corrupt", the last five kept) and treated as empty. Integers are kept 64-bit wide as stored.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class PrefsStore {
public:
    // A stored integer beyond an int's range is logged and answered with the default, never wrapped.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file when something changed since the last write. False (and logged) when the write
    // failed; the values stay in memory and the next Save tries again.
    static bool Save();

    // Loads `path` in place of the current file, dropping unsaved changes: start-up and tests (a
    // "restart") use it. False when the file existed but could not be read or parsed.
    static bool Open(const std::string& path);
    // Goes back to the default file (persistent data folder + "/prefs.json"), read on next use.
    static void Close();
    static std::string FilePath();
    static std::string DefaultFilePath();
    static bool HasUnsavedChanges();
    // Every key and its value ({"key": value}), for the harness dump.
    static nlohmann::json Snapshot();
    static std::vector<std::string> Keys();
};

} // namespace engine
