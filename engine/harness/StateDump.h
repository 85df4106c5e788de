// The "dump" probe of scripted runs: one JSON object of named sections that end-to-end checks read.
// The engine writes "frame", "screen" and "levelCamera"; other layers add theirs ("uiStack", "ui",
// "colliders", "settings") with AddSection. The format is documented in the README; keep it stable.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class StateDump {
public:
    using Section = std::function<nlohmann::json()>;
    // Adds or replaces a section; a null function removes it.
    static void AddSection(const std::string& name, Section section);
    static void RemoveSection(const std::string& name);
    // Every section now. A section that throws reads {"error": message}.
    static nlohmann::json Build();
    // Build() written to `path` (pretty, two-space indent); false with a logged error.
    static bool Write(const std::string& path);
};

} // namespace engine
