/*
 * Sizes its own rectangle to the minimum or preferred size of its layout, separately for each
 * axis. Changes to a mode or to the rectangle only mark the layout for rebuild; Fit applies the
 * size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/ComponentRegistry.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VT_REGISTER_COMPONENT(ContentSizeFitter, [](FieldReader& r, ContentSizeFitter& f) {
    const std::vector<std::string> modes = {"Unconstrained", "MinSize", "PreferredSize"};
    auto m = f.horizontalFit();
    if (r.ReadEnum("horizontalFit", m, modes)) f.SetHorizontalFit(m);
    m = f.verticalFit();
    if (r.ReadEnum("verticalFit", m, modes)) f.SetVerticalFit(m);
})

ContentSizeFitter::ContentSizeFitter(const ContentSizeFitter& o) : UIBehaviour(o), ILayoutController(o) {
    _fit[0] = o._fit[0];
    _fit[1] = o._fit[1];
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (_fit[0] == m) return;
    _fit[0] = m;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (_fit[1] == m) return;
    _fit[1] = m;
    SetDirty();
}

void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt || _fit[axis] == FitMode::Unconstrained) return;
    // Axis 0 is horizontal and 1 vertical, both in _fit and in the cast to RectTransform::Axis
    // below.
    float size = _fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetDirty() {
    // While inactive the new mode is only stored.
    if (!isActiveAndEnabled()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::OnDisable() {
    // Marks directly, because SetDirty does nothing once the component is no longer active and
    // enabled.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
    SetDirty();
}

} // namespace engine
