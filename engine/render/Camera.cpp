/*
 * Converts points between world, viewport and screen pixels, and keeps the list of live cameras.
 * The conversions chain: world goes to camera space by worldToCameraMatrix, to viewport by
 * dividing by the view's extent, and to pixels by pixelRect, with the inverses running the other
 * way. WorldToTargetPixels folds the forward chain into one matrix. Constructors and the
 * destructor maintain the registry that main, allCameras and All read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Allocated once and not freed, so a camera destroyed during static teardown still finds the list.
std::vector<Ref<Camera>>& Registry() {
    static auto* all = new std::vector<Ref<Camera>>();
    return *all;
}
// Smallest half height or depth that the projections divide by; it keeps a zero size or a point in
// the camera's plane from dividing by zero.
constexpr float kMinDepth = 1e-5f;
} // namespace

VT_REGISTER_COMPONENT(Camera, [](FieldReader& r, Camera& c) {
    r.Read("orthographic", c.orthographic);
    r.Read("orthographicSize", c.orthographicSize);
    r.Read("fieldOfView", c.fieldOfView);
    r.Read("nearClipPlane", c.nearClipPlane);
    r.Read("farClipPlane", c.farClipPlane);
    r.Read("depth", c.depth);
    r.Read("cullingMask", c.cullingMask);
    r.ReadEnum("clearFlags", c.clearFlags, {"SolidColor", "Depth", "Nothing"});
    r.Read("backgroundColor", c.backgroundColor);
    r.Read("rect", c.rect);
})

Camera::Camera() {
    Registry().emplace_back(this);
    RenderSystem::EnsureInstalled();
}

// Written by hand because the copy must register itself too. A field added to the class must be
// added here, or copies get its default. The target texture is shared with the original, not
// duplicated.
Camera::Camera(const Camera& o)
    : Behaviour(o), orthographic(o.orthographic), orthographicSize(o.orthographicSize),
      fieldOfView(o.fieldOfView), nearClipPlane(o.nearClipPlane), farClipPlane(o.farClipPlane),
      depth(o.depth), cullingMask(o.cullingMask), clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor), rect(o.rect), targetTexture(o.targetTexture) {
    Registry().emplace_back(this);
    RenderSystem::EnsureInstalled();
}

Camera::~Camera() {
    auto& all = Registry();
    uint32_t slot = GetInstanceID();
    // Matches on the id slot instead of resolving the Ref to an object already being destroyed.
    // Erasing keeps the others in creation order, which main depends on.
    auto it = std::find_if(all.begin(), all.end(), [slot](const Ref<Camera>& r) { return r.Slot() == slot; });
    if (it != all.end()) all.erase(it);
}

int Camera::TargetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::TargetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    // On a 1080x1920 target, a rect of {0, 0.5, 1, 0.5} gives {0, 960, 1080, 960}, the upper half.
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const {
    return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
    return Mathf::RoundToInt(pixelRect().height);
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Mat4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    if (!t) return Mat4::Identity();
    // The object's scale is left out, so scaling it does not change the view.
    return Mat4::TRS(t->position(), t->rotationZ(), {1, 1, 1});
}

Mat4 Camera::worldToCameraMatrix() const {
    return cameraToWorldMatrix().Inverse();
}

// Orthographic example: size 5 and aspect 0.5 make the half extents 2.5 by 5, so camera-space
// (2.5, 5) maps to (1, 1). In perspective the half height is depth times tan(fieldOfView / 2).
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
    float a = aspect();
    if (orthographic) {
        float s = std::max(orthographicSize, kMinDepth);
        return {0.5f + c.x / (2.f * s * a), 0.5f + c.y / (2.f * s), c.z};
    }
    float t = std::tan(fieldOfView * Mathf::Deg2Rad / 2.f);
    // Only the divisor is held away from zero, keeping its sign; the returned z is the true depth,
    // negative behind the camera.
    float z = std::fabs(c.z) < kMinDepth ? (c.z < 0 ? -kMinDepth : kMinDepth) : c.z;
    return {0.5f + c.x / (2.f * z * t * a), 0.5f + c.y / (2.f * z * t), c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    float a = aspect();
    Vec3 c;
    if (orthographic) {
        c = {(v.x - 0.5f) * 2.f * orthographicSize * a, (v.y - 0.5f) * 2.f * orthographicSize, v.z};
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad / 2.f);
        // The view's extent grows with v.z, so in perspective a z of 0 gives the camera's own
        // position for all x and y.
        c = {(v.x - 0.5f) * 2.f * v.z * t * a, (v.y - 0.5f) * 2.f * v.z * t, v.z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(c);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vec3 dir;
    if (orthographic) {
        dir = cameraToWorldMatrix().MultiplyVector({0, 0, 1});
    } else {
        // A second point one unit deeper at the same viewport spot gives the direction;
        // orthographic rays are all parallel to the camera's forward axis.
        Vec3 far = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.f});
        dir = far - origin;
    }
    return {origin, dir.Normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Mat4 Camera::WorldToTargetPixels() const {
    Rect r = pixelRect();
    float h = static_cast<float>(TargetHeight());
    float a = aspect();
    // Viewport to pixels with y flipped: the target's origin is its top-left corner.
    float cx = r.x + 0.5f * r.width;
    // For the upper half of a 1920 high target, r.y and r.height are 960, so the centre lies 1920
    // - 960 - 480 = 480 pixels from the top.
    float cy = h - r.y - 0.5f * r.height;
    Mat4 p;
    if (orthographic) {
        float s = std::max(orthographicSize, kMinDepth);
        // At 1080x1920 with size 5 the aspect is 0.5625, and both axes come to 192 pixels per
        // unit.
        p.At(0, 0) = r.width / (2.f * s * a);
        p.At(0, 3) = cx;
        p.At(1, 1) = -r.height / (2.f * s);
        p.At(1, 3) = cy;
    } else {
        // Homogeneous: w = depth, so x/w and y/w land on the pixel.
        float t = std::tan(fieldOfView * Mathf::Deg2Rad / 2.f);
        p.At(0, 0) = r.width / (2.f * t * a);
        // The centre sits in the depth column: it is multiplied by z here and divided by w = z
        // later, which leaves cx.
        p.At(0, 2) = cx;
        p.At(1, 1) = -r.height / (2.f * t);
        p.At(1, 2) = cy;
        p.At(3, 2) = 1.f;
        p.At(3, 3) = 0.f;
    }
    return p * worldToCameraMatrix();
}

void Camera::Render() {
    RenderSystem::RenderCamera(*this);
}

Camera* Camera::main() {
    for (const Ref<Camera>& r : Registry()) {
        Camera* c = r.Get();
        if (c && c->isActiveAndEnabled() && c->gameObject() && c->gameObject()->tag == "MainCamera") return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& r : Registry())
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

const std::vector<Ref<Camera>>& Camera::All() {
    // This is the live list itself, so creating or destroying a camera while iterating over it
    // invalidates the iterators.
    return Registry();
}

} // namespace engine
