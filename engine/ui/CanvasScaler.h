// Chooses the scale of a root canvas: a constant factor, or scaling with the screen from a reference
// resolution, matching the width, the height or a blend of both in log space (or expanding/shrinking
// to fit both). The canvas asks it every frame before it places itself.
#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasScaler : public UIBehaviour {
    VT_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler& o) = default;

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f; // 0 width, 1 height
    float referencePixelsPerUnit = 100.f;

    // The factor for a screen of this size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Sets the canvas on this object to the factor for the current screen.
    void Handle();
    void OnEnable() override { Handle(); }
};

} // namespace engine
