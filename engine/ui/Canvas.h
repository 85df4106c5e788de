// The root of a UI tree and a renderer: it draws the graphics below it in hierarchy order (children
// over parents), with canvas-group alpha and mask clipping, in one of three spaces: screen overlay
// (after every camera, canvas units scaled to screen pixels), screen camera (a plane in front of its
// camera, drawn by that camera) or world space (drawn by every camera that sees its layer). A nested
// canvas with override sorting draws on its own with its own sorting layer and order; a nested canvas
// without it draws inline with its parent. Root canvases fit their rectangle to the screen each frame.
#pragma once
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Renderer {
    VT_COMPONENT(Canvas)
public:
    Canvas();
    Canvas(const Canvas& o);
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.f;
    bool overrideSorting = false;
    float referencePixelsPerUnit = 100.f;

    // Canvas units to screen pixels (set by the canvas scaler); root canvases only.
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float s);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The mode that decides how this canvas is placed: the root's (camera mode without a camera acts
    // as an overlay, as in the well-known model).
    RenderMode EffectiveRenderMode() const;
    // The camera pointer rays go through for this canvas; null for overlays.
    const Camera* EventCamera() const;
    // Raster pixels per canvas unit, for crisp text (quantised so small zoom changes do not re-raster).
    float PixelsPerUnit() const;

    // True when this canvas draws itself (a root, or nested with override sorting).
    bool DrawsItself() const;
    void Draw(const RenderContext& ctx) override;
    bool IsScreenOverlay() const override;
    const Camera* OwnerCamera() const override;

    // Places a root canvas for the current screen (overlay and camera modes) and asks its scaler.
    void UpdateRootPlacement();
    // Runs the pending layout passes and places the root canvases now (the well-known call).
    static void ForceUpdateCanvases();
    // Every enabled canvas on an active object that draws itself.
    static std::vector<Canvas*> DrawnCanvases();

    // Graphics of this canvas's pass that `visit` accepts, in drawing order, with the combined group
    // alpha and whether rays may hit them (canvas groups); nested self-drawing canvases are skipped.
    struct Entry {
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
        int clipDepth; // index+1 into the clip list, 0 for none
    };
    struct Pass {
        std::vector<Entry> entries;
        std::vector<const RectTransform*> clips; // the mask rectangles, in entry order
        std::vector<int> clipParents;            // enclosing clip index+1 of each clip
    };
    void CollectPass(Pass& pass, bool forRaycast) const;

    void OnEnable() override;

private:
    float _scaleFactor = 1.f;
    mutable float _lastWorldPixelsPerUnit = 1.f;
};

} // namespace engine
