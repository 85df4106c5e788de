/*
 * Finds what a moving sphere touches by intersecting the ray with each collider's plane and asking
 * the collider how far that point is from its shape. Hits are gathered as candidates with their
 * sort keys, ordered, and then returned without the keys. The order of the scene walk matters,
 * since it settles the ties that sorting leaves.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"

namespace engine {

// The handle is resolved on each call, so a hit kept after its collider is gone gives null.
GameObject* RaycastHit::gameObject() const {
    Collider2D* c = collider.Get();
    return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider2D* c = collider.Get();
    return c ? c->transform() : nullptr;
}

namespace {

struct Candidate {
    RaycastHit hit;
    long long distanceKey; // distances within a tenth of a millimetre of a unit count as equal
    int layer;
    int order;
};

// An object without a renderer keeps INT_MIN for both keys and so sorts behind drawn objects at
// the same distance.
void SortKeyOf(const Collider2D& c, int& layer, int& order) {
    layer = INT_MIN;
    order = INT_MIN;
    if (auto* r = c.gameObject()->GetComponent<Renderer>()) {
        layer = r->sortingLayerID;
        order = r->sortingOrder;
    }
}

} // namespace

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               int layerMask) {
    std::vector<Candidate> found;
    radius = std::max(0.f, radius);
    Vec3 dir = ray.direction.Normalized();
    // A ray with no z component never crosses a shape's plane, and dir.z is a divisor below. The
    // negated comparison rejects a NaN limit as well as a negative one.
    if (dir.z == 0.f || !(maxDistance >= 0.f)) return {};
    for (Scene* scene : SceneManager::AllScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            for (Collider2D* c : root->GetComponentsInChildren<Collider2D>(false)) {
                // Masking with 31 keeps the shift within an int's 32 bits. The default mask has
                // bit 2 clear, so colliders on layer 2 are passed over.
                if (!c->enabled() || !((1 << (c->gameObject()->layer & 31)) & layerMask)) continue;
                float t = (c->WorldZ() - ray.origin.z) / dir.z;
                Vec3 at = ray.origin + dir * t;
                Vec2 closest;
                float d = c->Distance(at.xy(), &closest);
                // Written as a negation so that a NaN distance is dropped too.
                if (!(d <= radius)) continue;
                // Along the ray, the sphere reaches the shape this much before its centre crosses the plane.
                float early = std::sqrt(std::max(0.f, radius * radius - d * d)) / std::fabs(dir.z);
                if (t + early < 0.f) continue; // the shape lies behind the cast
                // For a ray straight along z with radius 1, d 0.6 and t 5, early is 0.8 and the
                // distance 4.2. The clamp gives 0 when the sphere already touches the shape at the
                // start.
                float distance = std::max(0.f, t - early);
                if (distance > maxDistance) continue;
                Candidate cand;
                cand.hit.collider = c;
                cand.hit.point = {closest.x, closest.y, c->WorldZ()};
                cand.hit.distance = distance;
                // Rounding to whole keys gives the sort a consistent order, which comparing with a
                // tolerance would not: 4.20001 and 4.20003 both become 42000.
                cand.distanceKey = std::llround(static_cast<double>(distance) * 1e4);
                SortKeyOf(*c, cand.layer, cand.order);
                found.push_back(cand);
            }
        }
    }
    // The sort must be stable, or hits with equal keys would lose their hierarchy order.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.distanceKey != b.distanceKey) return a.distanceKey < b.distanceKey;
        if (a.layer != b.layer) return a.layer > b.layer;
        return a.order > b.order;
    });
    std::vector<RaycastHit> out;
    out.reserve(found.size());
    for (auto& f : found)
        out.push_back(f.hit);
    return out;
}

} // namespace engine
