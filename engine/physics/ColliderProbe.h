// What scripted runs see of the colliders: the "object:<name>" target (the collider centre of the
// first active object of that name, in hierarchy order, that the camera drawing the level shows on the
// screen; when none does, the first one's point, which lies outside the screen) and
// the dump's "colliders" section. Installed once at start-up; it changes nothing in the scenes.
//
// "colliders": an array, one entry per object that carries a collider, in hierarchy order, inactive
// ones included: {"path", "name", "active" (active in hierarchy and collider enabled), "center"
// [x, y] (world), "screen" [x, y] (script pixels, origin top-left; null without a camera)}.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class ColliderProbe {
public:
    // Registers the target kind and the dump section with the harness (again after a removal).
    static void Install();
    // The first active object named `name` with an enabled collider, in hierarchy order; null if none.
    static GameObject* FindObject(const std::string& name);
    // The collider centre of the first such object on the screen (else of the first one) as an engine
    // screen point; nullopt with `why` set.
    static std::optional<Vec2> ResolveObject(const std::string& name, std::string& why);
};

} // namespace engine
