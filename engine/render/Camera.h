// A view of the world drawn into the screen (or a render texture): orthographic with a half height
// `orthographicSize`, or perspective with a vertical `fieldOfView`. It looks along +z from its
// position, turned only about z, and maps between world, viewport (0..1) and screen pixels (origin
// bottom-left, as touches report them). The render system draws enabled cameras in depth order each
// frame; Render() draws one now. It does no input handling and knows nothing of levels.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Behaviour {
    VT_COMPONENT(Camera)
public:
    Camera();
    Camera(const Camera& o);
    ~Camera() override;

    bool orthographic = true;
    float orthographicSize = 5.f; // half the view height, world units
    float fieldOfView = 60.f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;    // lower draws first
    int cullingMask = ~0; // bit per object layer
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::Black();
    Rect rect{0, 0, 1, 1}; // normalised viewport in the target, origin bottom-left
    // Draw into this render target instead of the screen (render-to-texture).
    std::shared_ptr<Texture> targetTexture;

    // Size of what the camera draws into: its target texture, else the screen.
    int TargetWidth() const;
    int TargetHeight() const;
    // The viewport in target pixels, origin bottom-left.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Camera space: x right, y up, z forward (depth).
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;

    // z of a screen or viewport point is the distance in front of the camera (camera-space depth).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // From the near plane through the point, for hit tests.
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    // World point -> pixel of the target with origin top-left (what renderers draw with).
    Mat4 WorldToTargetPixels() const;

    // Draws this camera now, enabled or not (a one-off capture into its target texture).
    void Render();

    // The first enabled camera on an active object tagged "MainCamera", in creation order.
    static Camera* main();
    // Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> allCameras();
    // Every live camera, enabled or not, in creation order.
    static const std::vector<Ref<Camera>>& All();
};

} // namespace engine
