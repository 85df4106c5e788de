/*
 * Finds colliders in the loaded scenes and turns their centres into screen points for scripted
 * runs. ForEachCollider is the shared walk: Dump uses it to list objects, FindObject and
 * ResolveObject to look one up by name. ResolveObject and Dump both project through the camera
 * from ScriptTargets, but only Dump converts to script pixels. A static initialiser registers both
 * entry points before main's work needs them.
 */
#include "engine/physics/ColliderProbe.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/harness/StateDump.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// The callback returns true to go on; false ends the whole walk, not just the current scene.
template <class F> void ForEachCollider(bool includeInactive, F&& f) {
    for (Scene* scene : SceneManager::AllScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (Collider2D* c : root->GetComponentsInChildren<Collider2D>(includeInactive))
                if (!f(c)) return;
}

nlohmann::json Dump() {
    nlohmann::json out = nlohmann::json::array();
    Camera* cam = ScriptTargets::WorldCamera();
    GameObject* last = nullptr;
    ForEachCollider(true, [&](Collider2D* c) {
        // Compares with the previous object only, so it relies on an object's colliders coming one
        // after another.
        if (c->gameObject() == last) return true; // one entry per object
        last = c->gameObject();
        Vec2 centre = c->WorldCenter();
        // Stays null when no camera exists, so the key is present in every entry.
        nlohmann::json screen = nullptr;
        if (cam) {
            Vec3 s = cam->WorldToScreenPoint({centre.x, centre.y, c->WorldZ()});
            Vec2 sp = ScriptTargets::ToScriptPoint({s.x, s.y});
            screen = {sp.x, sp.y};
        }
        out.push_back({{"path", last->Path()},
                       {"name", last->name},
                       {"active", c->isActiveAndEnabled()},
                       {"center", {centre.x, centre.y}},
                       {"screen", screen}});
        return true;
    });
    return out;
}

[[maybe_unused]] const bool gInstalled = (ColliderProbe::Install(), true);

} // namespace

GameObject* ColliderProbe::FindObject(const std::string& name) {
    GameObject* found = nullptr;
    ForEachCollider(false, [&](Collider2D* c) {
        if (c->enabled() && c->gameObject()->name == name) found = c->gameObject();
        return found == nullptr;
    });
    return found;
}

std::optional<Vec2> ColliderProbe::ResolveObject(const std::string& name, std::string& why) {
    Camera* cam = ScriptTargets::WorldCamera();
    if (!cam) {
        // The lookup here only picks the message: without a camera there is no point to return
        // either way.
        why = FindObject(name) ? "no camera draws the level"
                               : "no active object named \"" + name + "\" has a collider";
        return std::nullopt;
    }
    // Instances share names ("egg" three times): the first one the camera shows on the screen is the
    // one a player would tap; without one, the first one's point, which the caller reports.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // With objects at x -40, 300 and 500 on a screen 1080 wide, first takes -40, onScreen takes
    // 300, and the walk ends before 500.
    std::optional<Vec2> onScreen, first;
    bool behind = false;
    GameObject* last = nullptr;
    ForEachCollider(false, [&](Collider2D* c) {
        if (!c->enabled() || c->gameObject() == last || c->gameObject()->name != name) return true;
        last = c->gameObject(); // its first enabled collider stands for it
        Vec2 centre = c->WorldCenter();
        Vec3 s = cam->WorldToScreenPoint({centre.x, centre.y, c->WorldZ()});
        // A point behind the camera has no usable screen position, so it is not even kept as the
        // fallback.
        if (s.z < 0) {
            behind = true;
            return true;
        }
        if (!first) first = Vec2{s.x, s.y};
        if (s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h) onScreen = Vec2{s.x, s.y};
        return !onScreen;
    });
    if (onScreen) return onScreen;
    if (first) return first;
    why = behind ? "the object is behind the level camera"
                 : "no active object named \"" + name + "\" has a collider";
    return std::nullopt;
}

void ColliderProbe::Install() {
    ScriptTargets::SetResolver(
        "object", [](const std::string& rest, std::string& why) { return ResolveObject(rest, why); });
    StateDump::AddSection("colliders", Dump);
}

} // namespace engine
