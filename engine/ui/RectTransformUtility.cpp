#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                              const Camera* cam, Vec3& worldPoint) {
    worldPoint = {};
    if (!rect) return false;
    if (!cam) {
        worldPoint = {screenPoint.x, screenPoint.y, rect->position().z};
        return true;
    }
    // The rectangle's plane faces the camera (rotation is about z only): intersect the screen ray with it.
    Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    float planeZ = rect->position().z;
    if (std::fabs(ray.direction.z) < 1e-6f) return false;
    float t = (planeZ - ray.origin.z) / ray.direction.z;
    if (t < 0) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                              const Camera* cam, Vec2& localPoint) {
    localPoint = {};
    if (!rect) return false;
    // A rectangle scaled to nothing (a button waiting to pop in) has no local point for any screen
    // point; inverting its matrix would give a made-up one, and an invisible widget would take taps.
    const Mat4& m = rect->localToWorldMatrix();
    Vec3 ax = m.MultiplyVector({1, 0, 0});
    Vec3 ay = m.MultiplyVector({0, 1, 0});
    if (std::fabs(ax.x * ay.y - ax.y * ay.x) < 1e-12f) return false;
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    localPoint = rect->InverseTransformPoint(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint,
                                                        const Camera* cam) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    Rect r = rect->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vec3 worldPoint) {
    if (!cam) return worldPoint.xy();
    return cam->WorldToScreenPoint(worldPoint).xy();
}

namespace {
// The camera of the first enabled canvas at or above `rect` (null: an overlay canvas).
const Camera* CanvasCamera(const RectTransform* rect) {
    for (const Transform* t = rect; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c->EventCamera();
    return nullptr;
}
} // namespace

Vec2 RectTransformUtility::ScreenCenterOf(const RectTransform* rect) {
    if (!rect) return {};
    Vec2 centre = rect->rect().center();
    return WorldToScreenPoint(CanvasCamera(rect), rect->TransformPoint({centre.x, centre.y, 0}));
}

Rect RectTransformUtility::ScreenRectOf(const RectTransform* rect) {
    if (!rect) return {};
    const Camera* cam = CanvasCamera(rect);
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    Vec2 lo = WorldToScreenPoint(cam, corners[0]), hi = lo;
    for (const Vec3& c : corners) {
        Vec2 p = WorldToScreenPoint(cam, c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace engine
