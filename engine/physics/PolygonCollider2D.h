// A hit shape bounded by one closed path of local points (at least three; convex or not, the even-odd
// rule decides the inside), moved by the offset and the object's transform. Fewer than three points
// make a shape that nothing hits.
#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
    VT_COMPONENT(PolygonCollider2D)
public:
    std::vector<Vec2> points;

    std::vector<Vec2> WorldPoints() const;
    Rect WorldBounds() const override;
    float Distance(Vec2 worldPoint, Vec2* closest) const override;
};

} // namespace engine
