/*
 * Keeps the list of live colliders and supplies the geometry that the concrete shapes share.
 * Constructors add a handle to the list and the destructor removes it, while shapes pass world
 * points to PolygonDistance and BoundsOf.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<Ref<Collider2D>>& Registry() {
    static auto* all = new std::vector<Ref<Collider2D>>(); // colliders may go during static teardown
    return *all;
}

// Projects p onto the segment and clamps to its ends. For a (0, 0), b (4, 0), p (1, 3), t is 4 /
// 16 = 0.25 and the result (1, 0). A segment without length gives a.
Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    float len2 = ab.SqrMagnitude();
    if (len2 <= 0.f) return a;
    float t = Mathf::Clamp01(Vec2::Dot(p - a, ab) / len2);
    return a + ab * t;
}
} // namespace

Collider2D::Collider2D() {
    Registry().emplace_back(this);
}

// A copy is a collider of its own, so it must register itself too.
Collider2D::Collider2D(const Collider2D& o) : Component(o), offset(o.offset), _enabled(o._enabled) {
    Registry().emplace_back(this);
}

Collider2D::~Collider2D() {
    auto& all = Registry();
    // Compares slot numbers instead of resolving handles, because this object is already being
    // destroyed.
    uint32_t slot = GetInstanceID();
    auto it =
        std::find_if(all.begin(), all.end(), [slot](const Ref<Collider2D>& r) { return r.Slot() == slot; });
    if (it != all.end()) all.erase(it);
}

const std::vector<Ref<Collider2D>>& Collider2D::All() {
    return Registry();
}

bool Collider2D::isActiveAndEnabled() const {
    return _enabled && gameObject() && gameObject()->activeInHierarchy();
}

Vec2 Collider2D::WorldCenter() const {
    if (!transform()) return offset;
    return transform()->TransformPoint({offset.x, offset.y, 0}).xy();
}

float Collider2D::WorldZ() const {
    return transform() ? transform()->position().z : 0.f;
}

float Collider2D::PolygonDistance(const std::vector<Vec2>& world, Vec2 p, Vec2* closest) {
    if (world.size() < 3) {
        if (closest) *closest = p;
        // Infinity keeps OverlapPoint and casts of finite radius from hitting a degenerate shape.
        return std::numeric_limits<float>::infinity();
    }
    bool inside = false;
    float best = std::numeric_limits<float>::infinity();
    Vec2 bestPoint = p;
    // j trails i and starts at the last point, so the closing edge is covered as well.
    for (size_t i = 0, j = world.size() - 1; i < world.size(); j = i++) {
        Vec2 a = world[j], b = world[i];
        // Counts edges crossed to the right of p. The first test skips level edges, so the
        // division never sees a.y equal to b.y, and a corner shared by two edges is not counted
        // twice on a passing line.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
        Vec2 c = ClosestOnSegment(a, b, p);
        float d = Vec2::Distance(c, p);
        if (d < best) {
            best = d;
            bestPoint = c;
        }
    }
    if (inside) {
        if (closest) *closest = p;
        return 0.f;
    }
    if (closest) *closest = bestPoint;
    return best;
}

Rect Collider2D::BoundsOf(const std::vector<Vec2>& world) {
    if (world.empty()) return {};
    float x0 = world[0].x, x1 = x0, y0 = world[0].y, y1 = y0;
    for (Vec2 v : world) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
