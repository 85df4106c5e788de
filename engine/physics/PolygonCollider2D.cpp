/*
 * Answers polygon queries by converting the local points to world points on each call and using
 * the polygon helpers in Collider2D. The path closes itself, so the first point need not be
 * repeated at the end.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"

namespace engine {

VT_REGISTER_COMPONENT(PolygonCollider2D, [](FieldReader& r, PolygonCollider2D& c) {
    r.Read("points", c.points);
    r.Read("offset", c.offset);
    bool on = true;
    if (r.Read("enabled", on)) c.SetEnabled(on);
})

std::vector<Vec2> PolygonCollider2D::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) {
        // The offset is added before the transform and so scales with it: point (1, 0) with offset
        // (2, 0) under scale 2 lands 6 from the object's position.
        Vec3 local{p.x + offset.x, p.y + offset.y, 0};
        out.push_back(transform() ? transform()->TransformPoint(local).xy() : local.xy());
    }
    return out;
}

Rect PolygonCollider2D::WorldBounds() const {
    return BoundsOf(WorldPoints());
}

float PolygonCollider2D::Distance(Vec2 p, Vec2* closest) const {
    return PolygonDistance(WorldPoints(), p, closest);
}

} // namespace engine
