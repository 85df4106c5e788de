// A round hit shape: `radius` around the offset centre. A scaled object scales the radius by the larger
// of its x and y scale, as the well-known engine does, so a squashed circle stays a circle.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
    VT_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;

    // The radius in world units after the object's scale.
    float WorldRadius() const;
    Rect WorldBounds() const override;
    float Distance(Vec2 worldPoint, Vec2* closest) const override;
};

} // namespace engine
