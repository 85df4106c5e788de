/*
 * Applies the insets to one rectangle by moving its upper-right or lower-left offset.
 */
#include "framework/ui/AdaptComp.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

using engine::FieldReader;

VT_REGISTER_COMPONENT(AdaptComp, [](FieldReader& r, AdaptComp& c) {
    // The names stand in the order of the enum's values.
    r.ReadEnum("type", c.type, {"Up", "Down", "All"});
})

void AdaptComp::Adapt(float top, float bottom) {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt) {
        engine::Debug::LogError("AdaptComp on " + gameObject()->name + " needs a rect transform");
        return;
    }
    // A top of 80 gives (0, -80); the horizontal offset is reset to 0 as well.
    if (type == AdaptType::Up || type == AdaptType::All) rt->SetOffsetMax({0, -top});
    if (type == AdaptType::Down || type == AdaptType::All) rt->SetOffsetMin({0, bottom});
}
