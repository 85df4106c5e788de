// One hit of a cast: the collider, where the cast met it and how far along the ray that was.
// A plain value; the collider handle reads null once the collider is gone.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class GameObject;
class Transform;

struct RaycastHit {
    Ref<Collider2D> collider;
    Vec3 point;           // on the shape, in its plane
    float distance = 0.f; // along the ray to the first contact; 0 when the cast starts touching it
    GameObject* gameObject() const;
    Transform* transform() const;
};

} // namespace engine
