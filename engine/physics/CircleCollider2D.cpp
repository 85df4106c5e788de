/*
 * Answers circle queries from a world centre and a world radius, both worked out afresh on each
 * call from the object's transform.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"

namespace engine {

VT_REGISTER_COMPONENT(CircleCollider2D, [](FieldReader& r, CircleCollider2D& c) {
    r.Read("radius", c.radius);
    r.Read("offset", c.offset);
    bool on = true;
    if (r.Read("enabled", on)) c.SetEnabled(on);
})

float CircleCollider2D::WorldRadius() const {
    if (!transform()) return std::fabs(radius);
    Vec3 s = transform()->lossyScale();
    // Absolute values keep a mirrored object from giving a negative radius: 0.5 under scale (2,
    // -3) becomes 1.5.
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

Rect CircleCollider2D::WorldBounds() const {
    Vec2 c = WorldCenter();
    float r = WorldRadius();
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

float CircleCollider2D::Distance(Vec2 p, Vec2* closest) const {
    Vec2 c = WorldCenter();
    float r = WorldRadius();
    float d = Vec2::Distance(c, p);
    if (d <= r) {
        if (closest) *closest = p;
        return 0.f;
    }
    // Here d is above r, so it is not zero. With centre (0, 0), r 1 and p (4, 0), closest is (1,
    // 0) and the result 3.
    if (closest) *closest = c + (p - c) * (r / d);
    return d - r;
}

} // namespace engine
