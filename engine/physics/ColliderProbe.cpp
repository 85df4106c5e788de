/*
 * Lets scripted runs find and list colliders by walking the scenes. Install hands two callbacks to
 * the harness: ResolveObject turns a name into a screen point, and Dump writes the collider list.
 * Both project the centre through the same world camera, but Dump also converts the result to
 * script coordinates, while ResolveObject returns the engine's own.
 */
#include "engine/physics/ColliderProbe.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/harness/StateDump.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Visits colliders in hierarchy order until f returns false, which ends the walk across all
// scenes, not just the current subtree.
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
        // Remembers just the previous object, so this relies on the colliders of one object
        // arriving back to back. The entry's values come from the first of them.
        if (c->gameObject() == last) return true; // one entry per object
        last = c->gameObject();
        Vec2 centre = c->WorldCenter();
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

// Runs Install during static initialisation; the comma expression gives the constant its value.
[[maybe_unused]] const bool gInstalled = (ColliderProbe::Install(), true);

} // namespace

GameObject* ColliderProbe::FindObject(const std::string& name) {
    GameObject* found = nullptr;
    ForEachCollider(false, [&](Collider2D* c) {
        // The walk already leaves out inactive objects, but a disabled collider on an active
        // object still has to be filtered here.
        if (c->enabled() && c->gameObject()->name == name) found = c->gameObject();
        return found == nullptr;
    });
    return found;
}

std::optional<Vec2> ColliderProbe::ResolveObject(const std::string& name, std::string& why) {
    GameObject* go = FindObject(name);
    if (!go) {
        why = "no active object named \"" + name + "\" has a collider";
        return std::nullopt;
    }
    Camera* cam = ScriptTargets::WorldCamera();
    if (!cam) {
        why = "no camera draws the level";
        return std::nullopt;
    }
    // FindObject accepts an object only if one of its colliders is enabled, so the loop below
    // finds one and c is set before it is used.
    Collider2D* c = nullptr;
    for (Collider2D* each : go->GetComponents<Collider2D>())
        if (each->enabled()) {
            c = each;
            break;
        }
    Vec2 centre = c->WorldCenter();
    Vec3 s = cam->WorldToScreenPoint({centre.x, centre.y, c->WorldZ()});
    // A negative z means the point is behind the camera, where its x and y would be no usable tap
    // position.
    if (s.z < 0) {
        why = "the object is behind the level camera";
        return std::nullopt;
    }
    return Vec2{s.x, s.y};
}

void ColliderProbe::Install() {
    ScriptTargets::SetResolver(
        "object", [](const std::string& rest, std::string& why) { return ResolveObject(rest, why); });
    StateDump::AddSection("colliders", Dump);
}

} // namespace engine
