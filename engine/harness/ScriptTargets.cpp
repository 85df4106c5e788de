/*
 * Turns the text of a target into a point on the engine's screen. The text is checked for shape
 * first, then split at its colon; screen and world points are worked out here, and the other kinds
 * go to a resolver looked up by kind in shared state. Whatever the route, the point must then pass
 * one bounds check, and failures share one error format.
 */
#include "engine/harness/ScriptTargets.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

struct State {
    std::map<std::string, ScriptTargets::Resolver> resolvers;
    std::function<Camera*()> worldCamera;
};

// Allocated once and never freed, so the resolvers stay usable even while other static objects are
// being destroyed at exit.
State& S() {
    static auto* s = new State();
    return *s;
}

// Cuts at the first comma and requires strtod to use up each half, so "3,4" passes while "3,4,5"
// fails: the second half "4,5" stops at its comma.
bool ParsePair(const std::string& s, Vec2& out) {
    size_t comma = s.find(',');
    if (comma == std::string::npos) return false;
    std::string a = s.substr(0, comma), b = s.substr(comma + 1);
    char* end = nullptr;
    double x = std::strtod(a.c_str(), &end);
    // An empty half needs its own test, because strtod then stops at the terminator and looks as
    // if it had read everything.
    if (a.empty() || *end) return false;
    double y = std::strtod(b.c_str(), &end);
    if (b.empty() || *end) return false;
    // strtod also accepts "inf" and "nan", which are no usable coordinates.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Only the first colon separates, so the rest may hold colons of its own: "gui:a:b" gives "gui"
// and "a:b".
bool Split(const std::string& target, std::string& kind, std::string& rest) {
    size_t colon = target.find(':');
    if (colon == std::string::npos) return false;
    kind = target.substr(0, colon);
    rest = target.substr(colon + 1);
    return true;
}

} // namespace

void ScriptTargets::SetResolver(const std::string& kind, Resolver resolver) {
    if (resolver)
        S().resolvers[kind] = std::move(resolver);
    else
        S().resolvers.erase(kind);
}

bool ScriptTargets::HasResolver(const std::string& kind) {
    return S().resolvers.count(kind) != 0;
}

void ScriptTargets::SetWorldCameraProvider(std::function<Camera*()> provider) {
    S().worldCamera = std::move(provider);
}

Camera* ScriptTargets::WorldCamera() {
    if (S().worldCamera)
        if (Camera* c = S().worldCamera()) return c;
    return Camera::main();
}

bool ScriptTargets::CheckSyntax(const std::string& target, std::string& error) {
    std::string kind, rest;
    if (!Split(target, kind, rest) ||
        (kind != "ui" && kind != "screen" && kind != "world" && kind != "object" && kind != "gui")) {
        error = "target \"" + target + "\" must start with ui:, screen:, world:, object: or gui:";
        return false;
    }
    if (rest.empty()) {
        error = "target \"" + target + "\" names nothing after \"" + kind + ":\"";
        return false;
    }
    Vec2 p;
    if ((kind == "screen" || kind == "world") && !ParsePair(rest, p)) {
        error = "target \"" + target + "\" needs two numbers: " + kind + ":x,y";
        return false;
    }
    return true;
}

bool ScriptTargets::Resolve(const std::string& target, Vec2& screenPoint, std::string& error) {
    // Checking again here lets the Split and ParsePair calls below go without looking at their
    // results.
    if (!CheckSyntax(target, error)) return false;
    std::string kind, rest;
    Split(target, kind, rest);
    std::string why;
    std::optional<Vec2> p;
    if (kind == "screen") {
        Vec2 s;
        ParsePair(rest, s);
        p = FromScriptPoint(s);
    } else if (kind == "world") {
        Vec2 w;
        ParsePair(rest, w);
        if (Camera* cam = WorldCamera()) {
            Vec3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
            if (s.z < 0)
                why = "the point is behind the level camera";
            else
                p = Vec2{s.x, s.y};
        } else {
            why = "no camera draws the level";
        }
    } else {
        auto it = S().resolvers.find(kind);
        if (it == S().resolvers.end())
            why = "nothing resolves \"" + kind + ":\" targets in this build";
        else
            p = it->second(rest, why);
    }
    if (p) {
        float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // The edges count as inside. Written as a negated test so that a NaN coordinate, which
        // fails every comparison, is rejected too.
        if (!(p->x >= 0 && p->x <= w && p->y >= 0 && p->y <= h)) {
            Vec2 sp = ToScriptPoint(*p);
            why = "it lies at " + std::to_string(Mathf::RoundToInt(sp.x)) + "," +
                  std::to_string(Mathf::RoundToInt(sp.y)) + ", outside the " +
                  std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " screen";
            p.reset();
        }
    }
    if (!p) {
        error = "target \"" + target + "\" did not resolve" + (why.empty() ? "" : ": " + why);
        return false;
    }
    screenPoint = *p;
    return true;
}

// The flip is its own inverse, so both directions use one formula: on a screen 720 high, y 100
// becomes 620 and 620 becomes 100.
Vec2 ScriptTargets::ToScriptPoint(Vec2 s) {
    return {s.x, static_cast<float>(Screen::height()) - s.y};
}
Vec2 ScriptTargets::FromScriptPoint(Vec2 s) {
    return {s.x, static_cast<float>(Screen::height()) - s.y};
}

} // namespace engine
