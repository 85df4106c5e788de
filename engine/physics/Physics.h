// The physics queries the game makes: a sphere swept along a ray against the flat colliders of the
// loaded scenes (the level camera's tap test). Candidates are gathered in hierarchy order (scenes in
// load order, the kept-objects scene last; each scene's roots and their subtrees depth first).
//
// Hit order, fixed: the hit nearest along the ray first; hits at the same distance (the usual case on
// a flat map, where every collider lies in one plane) with the topmost drawing first, that is the
// higher sorting layer, then the higher sorting order, of a renderer on the collider's object (an
// object without one counts as below every renderer); remaining ties in hierarchy order.
//
// A cast against a flat shape: the ray meets the shape's plane at P; the sphere touches the shape when
// P lies within `radius` of it, and the hit distance is where the moving sphere first touches it.
// Rays parallel to a shape's plane never hit it. No simulation, no rigid bodies, no triggers.
#pragma once
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace engine {

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                                 int layerMask = DefaultRaycastLayers);
    // A thin ray: the same as a sphere of radius 0.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance,
                                              int layerMask = DefaultRaycastLayers) {
        return SphereCastAll(ray, 0.f, maxDistance, layerMask);
    }
};

} // namespace engine
