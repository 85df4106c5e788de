/*
 * Builds one JSON object from the engine's own entries and a map of named section functions, then
 * writes it to a file. The functions are called anew for each dump, so the values are those of the
 * moment Build runs. Write calls Build before it opens the file.
 */
#include "engine/harness/StateDump.h"

#include <exception>
#include <fstream>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

std::map<std::string, StateDump::Section>& Sections() {
    static auto* s = new std::map<std::string, StateDump::Section>();
    return *s;
}

// Without a camera the result is JSON null, so the "levelCamera" key is present either way.
nlohmann::json LevelCamera() {
    Camera* c = ScriptTargets::WorldCamera();
    if (!c) return nullptr;
    Vec3 p = c->transform()->position();
    return {{"path", c->gameObject()->Path()},
            {"position", {p.x, p.y, p.z}},
            {"orthographic", c->orthographic},
            {"orthographicSize", c->orthographicSize},
            {"fieldOfView", c->fieldOfView}};
}

} // namespace

void StateDump::AddSection(const std::string& name, Section section) {
    if (section)
        Sections()[name] = std::move(section);
    else
        Sections().erase(name);
}

void StateDump::RemoveSection(const std::string& name) {
    Sections().erase(name);
}

nlohmann::json StateDump::Build() {
    nlohmann::json out = nlohmann::json::object();
    out["frame"] = Time::frameCount;
    Rect sa = Screen::safeArea();
    out["screen"] = {{"width", Screen::width()},
                     {"height", Screen::height()},
                     {"safeArea", {sa.x, sa.y, sa.width, sa.height}}};
    out["levelCamera"] = LevelCamera();
    // Sections come after the engine's entries and share their object, so one named "screen" would
    // replace the built-in value.
    for (auto& [name, fn] : Sections()) {
        // Caught per section, so one that throws costs only its own entry.
        try {
            out[name] = fn();
        } catch (const std::exception& e) {
            out[name] = {{"error", e.what()}};
        } catch (...) {
            out[name] = {{"error", "unknown exception"}};
        }
    }
    return out;
}

bool StateDump::Write(const std::string& path) {
    nlohmann::json j = Build();
    // Replaces an earlier dump of that name. Missing folders are not created: the open fails, the
    // write is skipped and the error below is logged.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // Texts from the game may hold broken UTF-8; replace it rather than lose the dump.
    if (f) f << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (!f) {
        Debug::LogError("Dump: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace engine
