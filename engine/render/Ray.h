// A half-line in world space: what a camera casts through a screen point for hit tests.
// Only the value type; casting against colliders lives in the physics layer.
#pragma once
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
