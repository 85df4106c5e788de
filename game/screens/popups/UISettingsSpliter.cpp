/*
 * Aligns and insets the label of a section header. UpdateLayout takes the direction, lets the base
 * class reorder the children, and then places the label itself.
 */
#include "game/screens/popups/UISettingsSpliter.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/data/UIUtils.h"

using namespace engine;

VT_REGISTER_COMPONENT(UISettingsSpliter, [](FieldReader& r, UISettingsSpliter& c) {
    UISettingItemBase::ReadBaseFields(r, c);
    r.ReadRef("rectTransform", c.rectTransform);
})

void UISettingsSpliter::OnResortText(bool isRTL) {
    if (auto* t = _txtDesc.Get()) t->SetAlignment(isRTL ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
}

void UISettingsSpliter::SetSpliterRectOffset(int offset) {
    auto* t = _txtDesc.Get();
    auto* rt = t ? dynamic_cast<RectTransform*>(t->transform()) : nullptr;
    if (!rt) return;
    // Insets both sides: 40 gives offsets of 40 and -40, so a stretched label becomes 80 narrower.
    // UpdateLayout overwrites both x offsets.
    rt->SetOffsetMin({static_cast<float>(offset), rt->offsetMin().y});
    rt->SetOffsetMax({static_cast<float>(-offset), rt->offsetMax().y});
}

int UISettingsSpliter::UpdateLayout() {
    const int d = Direction();
    const int o = UIUtils::GetDeviceType() == DeviceType::Pad ? 0 : 40;
    ResortChildren(d, o);
    OnResortTxtDesc();
    auto* t = _txtDesc.Get();
    if (auto* rt = t ? dynamic_cast<RectTransform*>(t->transform()) : nullptr) {
        rt->SetAnchorMin({0, rt->anchorMin().y});
        rt->SetAnchorMax({1, rt->anchorMax().y});
        // Both offsets get the same value, so the label shifts without changing width: 40 right
        // for direction 1, 40 left for -1, and none on a pad.
        const float off = static_cast<float>(d * o);
        rt->SetOffsetMin({off, rt->offsetMin().y});
        rt->SetOffsetMax({off, rt->offsetMax().y});
    }
    return d;
}
