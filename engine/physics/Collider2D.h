// Base of the flat hit shapes (circle, box, polygon) that taps are tested against. A shape lies in the
// plane of its object (the object's world z), is placed by the object's transform plus an offset, and
// takes part while it is enabled and its object is active. It only answers geometric questions;
// casting a ray against all of them is Physics's, and there is no simulation of any kind.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D : public Component {
public:
    Collider2D();
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    // Local offset of the shape's centre from the object's pivot (turns and scales with the object).
    Vec2 offset;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on) { _enabled = on; }
    bool IsEnabledSelf() const override { return _enabled; }
    bool isActiveAndEnabled() const;

    // World x, y of the shape's centre (the offset through the object's transform).
    Vec2 WorldCenter() const;
    // The world plane the shape lies in.
    float WorldZ() const;
    // Axis-aligned world box around the shape.
    virtual Rect WorldBounds() const = 0;
    // In-plane distance from a world point to the shape, 0 when the point is inside; `closest` (may be
    // null) gets the shape's point nearest to it (the point itself when inside).
    virtual float Distance(Vec2 worldPoint, Vec2* closest) const = 0;
    bool OverlapPoint(Vec2 worldPoint) const { return Distance(worldPoint, nullptr) <= 0.f; }

    // Every live collider, in creation order (Physics walks the scenes for its own order).
    static const std::vector<Ref<Collider2D>>& All();

protected:
    // Distance from `p` to a closed polygon given in world points (inside counts 0, even-odd rule).
    static float PolygonDistance(const std::vector<Vec2>& world, Vec2 p, Vec2* closest);
    static Rect BoundsOf(const std::vector<Vec2>& world);

private:
    bool _enabled = true;
};

} // namespace engine
