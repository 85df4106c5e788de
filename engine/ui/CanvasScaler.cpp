/*
 * Works out a scale factor from the screen size and hands it to the root canvas on the same
 * object, which divides its size by it.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

VT_REGISTER_COMPONENT(CanvasScaler, [](FieldReader& r, CanvasScaler& s) {
    r.ReadEnum("uiScaleMode", s.uiScaleMode,
               {"ConstantPixelSize", "ScaleWithScreenSize", "ConstantPhysicalSize"});
    r.Read("scaleFactor", s.scaleFactor);
    r.Read("referenceResolution", s.referenceResolution);
    r.ReadEnum("screenMatchMode", s.screenMatchMode, {"MatchWidthOrHeight", "Expand", "Shrink"});
    r.Read("matchWidthOrHeight", s.matchWidthOrHeight);
    r.Read("referencePixelsPerUnit", s.referencePixelsPerUnit);
})

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    // Both constant modes use scaleFactor as it is; the screen size plays no part.
    if (uiScaleMode != ScaleMode::ScaleWithScreenSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.f;
    float rw = w / referenceResolution.x, rh = h / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        float t = Mathf::Clamp01(matchWidthOrHeight);
        // Blending logarithms treats doubling and halving as equal and opposite: rw = 2, rh = 0.5
        // and t = 0.5 give 1, where a linear blend would give 1.25.
        return std::exp2(Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), t));
    }
    case ScreenMatchMode::Expand:
        return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
        return std::max(rw, rh);
    }
    return 1.f;
}

void CanvasScaler::Handle() {
    auto* canvas = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    // A nested canvas is scaled through its root, so a scaler on one does nothing.
    if (!canvas || !canvas->isRootCanvas()) return;
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
    canvas->SetScaleFactor(
        ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
}

} // namespace engine
