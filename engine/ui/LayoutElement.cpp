/*
 * Reads layout overrides from fields and asks for a new layout whenever one changes.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/assets/ComponentRegistry.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Starts each read from the present value, so absent fields change nothing; Set filters out equal
// values.
VT_REGISTER_COMPONENT(LayoutElement, [](FieldReader& r, LayoutElement& e) {
    bool b = e.ignoreLayout();
    if (r.Read("ignoreLayout", b)) e.SetIgnoreLayout(b);
    float v;
    if (r.Read("minWidth", v = e.minWidth())) e.SetMinWidth(v);
    if (r.Read("minHeight", v = e.minHeight())) e.SetMinHeight(v);
    if (r.Read("preferredWidth", v = e.preferredWidth())) e.SetPreferredWidth(v);
    if (r.Read("preferredHeight", v = e.preferredHeight())) e.SetPreferredHeight(v);
    if (r.Read("flexibleWidth", v = e.flexibleWidth())) e.SetFlexibleWidth(v);
    if (r.Read("flexibleHeight", v = e.flexibleHeight())) e.SetFlexibleHeight(v);
    int p = e.layoutPriority();
    if (r.Read("layoutPriority", p)) e.SetLayoutPriority(p);
})

void LayoutElement::SetDirty() {
    // Without a rectangle there is nothing to lay out, so the request is dropped.
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

} // namespace engine
