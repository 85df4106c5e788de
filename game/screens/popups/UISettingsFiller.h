// A plain spacer in the settings list, of a set height.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

class UISettingsFiller : public engine::Behaviour {
    VT_COMPONENT(UISettingsFiller)
public:
    engine::Ref<engine::RectTransform> rectTransform;

    void SetFillerRectHeight(int h);
    void UpdateLayout() {}
    void UpdateByDevice() {}
};
