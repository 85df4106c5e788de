// Conversions between screen points (pixels, origin bottom-left, y up) and rect transforms. Without a
// camera, world space is screen space (overlay canvases); with one, the camera's view is used.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Camera;

class RectTransformUtility {
public:
    // The screen point as a point in `rect`'s local space; false when it cannot be mapped.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                   const Camera* cam, Vec2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                   const Camera* cam, Vec3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint,
                                             const Camera* cam = nullptr);
    static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 worldPoint);
    // The screen point of a rect's centre, through the camera of the canvas it belongs to (tap targets).
    static Vec2 ScreenCenterOf(const RectTransform* rect);
    // The screen box (pixels, origin bottom-left) around a rect's four corners, through the same camera.
    static Rect ScreenRectOf(const RectTransform* rect);
};

} // namespace engine
