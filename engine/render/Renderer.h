// Base of everything a camera draws: sprite renderers, particle systems and canvases. A camera
// collects the enabled renderers on active objects whose layer is in its culling mask, sorts them by
// sorting layer, then sorting order, then creation order, and calls Draw with its view.
// Screen-space overlay canvases (no camera) are drawn after every camera, sorted the same way.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

// The sorting layers, lowest drawn first. "Default" holds world sprites; the six UI layers follow.
class SortingLayers {
public:
    // Default, SceneLayer, BaseLayer, MiddleLayer, PopupLayer, TopLayer, NotifyLayer
    static const std::vector<std::string>& Names();
    static int ValueOf(const std::string& name); // index in Names(), 0 when unknown
    static int IdOf(const std::string& name) { return ValueOf(name); }
};

// What a renderer needs to draw for one camera (or for the screen overlay pass).
// Overlay canvases get camera == null and a worldToScreen that maps overlay world space (screen pixels,
// origin bottom-left, y up, as the canvas lays out) to target pixels (origin top-left, y down).
struct RenderContext {
    const Camera* camera = nullptr; // null for screen-space overlay canvases
    Mat4 worldToScreen;             // world point -> screen pixel (y down) of the current target
    Mat4 worldToView;     // world point -> camera space (x right, y up, z forward); identity for overlays
    float nearClip = 0.f; // depth range a point must lie in to be drawn (camera space z)
    float farClip = 0.f;
    Rect viewport; // the camera's pixel rect in the target, origin top-left
    int targetWidth = 0;
    int targetHeight = 0;
    float alpha = 1.f; // multiplied into every colour (canvas groups, fades)

    // False when a world point lies outside the camera's near..far range (always true for overlays).
    bool InDepthRange(Vec3 world) const {
        if (!camera) return true;
        float z = worldToView.MultiplyPoint3x4(world).z;
        return z >= nearClip && z <= farClip;
    }
    // Screen pixel (y down) of a world point; z is the camera-space depth.
    Vec3 ToScreen(Vec3 world) const { return worldToScreen.MultiplyPoint(world); }
};

class Renderer : public Behaviour {
public:
    Renderer();
    Renderer(const Renderer& o);
    ~Renderer() override;

    int sortingLayerID = 0; // index into SortingLayers::Names()
    int sortingOrder = 0;

    void SetSortingLayerName(const std::string& n) { sortingLayerID = SortingLayers::ValueOf(n); }
    std::string sortingLayerName() const;

    // World-space bounds for culling; an empty rect means "always draw".
    virtual Rect WorldBounds() const { return {}; }
    virtual void Draw(const RenderContext& ctx) = 0;
    // Overlay canvases answer true: drawn after the cameras in screen pixels.
    virtual bool IsScreenOverlay() const { return false; }
    // The camera that draws this renderer when it is not the scene cameras' business (world or
    // camera-space canvases); null means every camera whose culling mask includes the layer.
    virtual const Camera* OwnerCamera() const { return nullptr; }

    // Every live renderer, in creation order (the cameras sort their own copy).
    static const std::vector<Ref<Renderer>>& All();
};

} // namespace engine
