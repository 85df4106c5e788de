// Record of one downloadable item of a catalogue: its id (also its bundle file name) and its asset
// generations per platform. The generation goes into the download address as "?generation=".
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class DBItemConfig {
public:
    std::string id;
    std::string a_g; // asset generation on Android: the one the download path reads
    std::string i_g; // asset generation on iOS: carried only

    virtual ~DBItemConfig() = default;
    virtual void FromJson(const nlohmann::json& j);

    std::string GetGeneration() const { return a_g; }
    std::string GetGenerationSuffix() const { return "?generation=" + a_g; }
    std::string GetAssetUrl() const { return a_g.empty() ? id : id + "?generation=" + a_g; }
    std::string ToString() const { return id; }
    // True when the id and both generations may become path and address parts (letters, digits, "_"
    // and "-"; the generations may be empty).
    bool IsAllowed() const;
};
