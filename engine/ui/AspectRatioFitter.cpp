/*
 * Derives one side of the rectangle from the other, or both from the parent, whenever a setter or
 * callback reaches UpdateRect. While the component is inactive the setters only store their
 * values, and OnEnable applies them later.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/assets/ComponentRegistry.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

VT_REGISTER_COMPONENT(AspectRatioFitter, [](FieldReader& r, AspectRatioFitter& f) {
    auto m = f.aspectMode();
    if (r.ReadEnum("aspectMode", m,
                   {"None", "WidthControlsHeight", "HeightControlsWidth", "FitInParent", "EnvelopeParent"}))
        f.SetAspectMode(m);
    float a = f.aspectRatio();
    // Goes through the setter so that loaded ratios get the same lower bound as scripted ones.
    if (r.Read("aspectRatio", a)) f.SetAspectRatio(a);
})

AspectRatioFitter::AspectRatioFitter(const AspectRatioFitter& o)
    : UIBehaviour(o), ILayoutController(o), _mode(o._mode), _ratio(o._ratio) {}

void AspectRatioFitter::SetAspectMode(AspectMode m) {
    if (_mode == m) return;
    _mode = m;
    UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float r) {
    // The bound keeps the division by _ratio finite.
    r = std::max(0.001f, r);
    if (_ratio == r) return;
    _ratio = r;
    UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
    RectTransform* rt = rectTransform();
    // Resizing below can report a dimension change, which calls back into this method; _updating
    // stops that recursion.
    if (!rt || _updating || !isActiveAndEnabled()) return;
    _updating = true;
    switch (_mode) {
    case AspectMode::None:
        break;
    case AspectMode::WidthControlsHeight:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / _ratio);
        break;
    case AspectMode::HeightControlsWidth:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->rect().height * _ratio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        auto* p = dynamic_cast<RectTransform*>(rt->parent());
        Vec2 parentSize = p ? p->rect().size() : Vec2{};
        Vec2 sd;
        // Fit: the limiting side matches the parent; envelope: the other side does.
        bool parentWider = parentSize.y * _ratio < parentSize.x;
        // With stretched anchors sd is added to the parent's size. For a 200x100 parent and ratio
        // 1, fit gives sd.x = -100 (100x100) and envelope gives sd.y = 100 (200x200).
        if (parentWider ^ (_mode == AspectMode::FitInParent))
            sd.y = parentSize.x / _ratio - parentSize.y;
        else
            sd.x = parentSize.y * _ratio - parentSize.x;
        rt->SetLayout({0, 0}, {1, 1}, rt->pivot(), {0, 0}, sd);
        break;
    }
    }
    _updating = false;
}

} // namespace engine
