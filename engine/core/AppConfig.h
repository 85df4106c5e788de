// Setting overrides given with --config (a JSON object) or set by tests: CDN base, remote
// configuration source, review server, platform name, device profile, safe area, window size...
// Each reader passes its own default, so a missing setting is never an error.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class AppConfig {
public:
    // Merges a JSON object file into the settings. False (logged, naming the file and the setting) when
    // it cannot be read, is not an object, or gives a setting the application reads a value of another
    // type or outside its range; the settings are then left as they were.
    static bool LoadFile(const std::string& path);
    // Why `settings` holds a value the application cannot take ("setting \"window.width\" must be an
    // integer from 16 to 16384 (it is -5)"), or empty when every known setting is sound.
    static std::string Check(const nlohmann::json& settings);
    static void Set(const std::string& key, nlohmann::json value);
    static void Clear();
    static bool Has(const std::string& key);
    // Dotted keys reach nested objects ("device_profile.android_sdk").
    static const nlohmann::json* Find(const std::string& key);
    static const nlohmann::json* FindIn(const nlohmann::json& root, const std::string& key);
    static std::string GetString(const std::string& key, const std::string& def);
    static int GetInt(const std::string& key, int def);
    static double GetDouble(const std::string& key, double def);
    static bool GetBool(const std::string& key, bool def);
    static const nlohmann::json& All();
};

} // namespace engine
