// Turns a script TARGET into the screen point a finger goes to: "screen:x,y" (screenshot pixels,
// origin top-left), "world:x,y" (through the camera that draws the level), and the kinds other layers
// plug in: "ui:<ViewClass>/<child path>" (the screens layer), "object:<name>" (physics) and
// "gui:<item id>" (the debug console's rows, engine/ui/DebugGui). It knows no views or colliders itself; a
// target no resolver can place is an error that names it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Camera;

class ScriptTargets {
public:
    // Places "<kind>:<rest>": the engine screen point (pixels, origin bottom-left, as touches report),
    // or nullopt with `why` saying what was missing.
    using Resolver = std::function<std::optional<Vec2>(const std::string& rest, std::string& why)>;
    // Installs the resolver of "ui", "object" or "gui" targets (a null function removes it).
    static void SetResolver(const std::string& kind, Resolver resolver);
    static bool HasResolver(const std::string& kind);

    // The camera "world:" targets and the dump's level camera use: the provider's answer when one is set
    // and answers, else Camera::main().
    static void SetWorldCameraProvider(std::function<Camera*()> provider);
    static Camera* WorldCamera();

    // Known kind, non-empty rest, numbers where numbers belong.
    static bool CheckSyntax(const std::string& target, std::string& error);
    // The engine screen point of a target on the screen; false with `error` naming the target.
    static bool Resolve(const std::string& target, Vec2& screenPoint, std::string& error);

    // Script and dump coordinates are screenshot pixels (origin top-left); the engine's run bottom-up.
    static Vec2 ToScriptPoint(Vec2 screenPoint);
    static Vec2 FromScriptPoint(Vec2 scriptPoint);
};

} // namespace engine
