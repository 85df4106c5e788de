/*
 * Answers box queries by building four world corners and passing them to the polygon helpers in
 * Collider2D, so a turned or unevenly scaled box needs no maths of its own. The corners are
 * rebuilt on each call, so there is nothing to refresh after a move.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"

namespace engine {

VT_REGISTER_COMPONENT(BoxCollider2D, [](FieldReader& r, BoxCollider2D& c) {
    r.Read("size", c.size);
    r.Read("offset", c.offset);
    bool on = true;
    if (r.Read("enabled", on)) c.SetEnabled(on);
})

std::vector<Vec2> BoxCollider2D::WorldCorners() const {
    // Size {2, 1} with offset {3, 0} spans x 2 to 4 and y -0.5 to 0.5 before the transform.
    float hx = size.x / 2, hy = size.y / 2;
    std::vector<Vec2> out = {{offset.x - hx, offset.y - hy},
                             {offset.x + hx, offset.y - hy},
                             {offset.x + hx, offset.y + hy},
                             {offset.x - hx, offset.y + hy}};
    if (transform())
        for (Vec2& v : out)
            v = transform()->TransformPoint({v.x, v.y, 0}).xy();
    return out;
}

Rect BoxCollider2D::WorldBounds() const {
    return BoundsOf(WorldCorners());
}

float BoxCollider2D::Distance(Vec2 p, Vec2* closest) const {
    return PolygonDistance(WorldCorners(), p, closest);
}

} // namespace engine
