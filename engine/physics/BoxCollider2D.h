// A rectangular hit shape: `size` wide and high around the offset centre, turned and scaled with its
// object (a turned box stays exact: its four corners go through the object's transform).
#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
    VT_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};

    // The four corners in world space, counter-clockwise from the bottom-left.
    std::vector<Vec2> WorldCorners() const;
    Rect WorldBounds() const override;
    float Distance(Vec2 worldPoint, Vec2* closest) const override;
};

} // namespace engine
