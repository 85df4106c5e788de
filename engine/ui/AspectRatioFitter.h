// Keeps its rectangle at a width/height ratio: one side follows the other, or the rectangle fits
// inside (or covers) its parent, centred. It reacts at once to its own changes and to size changes.
#pragma once
#include "engine/ui/ILayoutController.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class AspectRatioFitter : public UIBehaviour, public ILayoutController {
    VT_COMPONENT(AspectRatioFitter)
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectRatioFitter() = default;
    AspectRatioFitter(const AspectRatioFitter& o);

    AspectMode aspectMode() const { return _mode; }
    void SetAspectMode(AspectMode m);
    float aspectRatio() const { return _ratio; }
    // Width divided by height; values below 0.001 are raised to it.
    void SetAspectRatio(float r);

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override {}
    bool IsSelfController() const override { return true; }
    void UpdateRect();

    void OnEnable() override { UpdateRect(); }
    void OnRectTransformDimensionsChange() override { UpdateRect(); }
    void OnTransformParentChanged() override { UpdateRect(); }

private:
    AspectMode _mode = AspectMode::None;
    float _ratio = 1.f;
    bool _updating = false;
};

} // namespace engine
