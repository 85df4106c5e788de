/*
 * Sets the height of a list spacer through its own rectangle.
 */
#include "game/screens/popups/UISettingsFiller.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

using namespace engine;

VT_REGISTER_COMPONENT(UISettingsFiller, [](FieldReader& r, UISettingsFiller& c) {
    r.ReadRef("rectTransform", c.rectTransform);
})

void UISettingsFiller::SetFillerRectHeight(int h) {
    // Replaces the reference read at load with this object's own transform; if that is not a
    // RectTransform, nothing is resized.
    rectTransform = dynamic_cast<RectTransform*>(transform());
    if (auto* rt = rectTransform.Get())
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(h));
}
