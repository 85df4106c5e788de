// A section header of the settings list: a label between groups of rows. No behaviour of its own.
#pragma once
#include "game/screens/popups/UISettingItemBase.h"

class UISettingsSpliter : public UISettingItemBase {
    VT_COMPONENT(UISettingsSpliter)
public:
    engine::Ref<engine::RectTransform> rectTransform;

    void OnResortText(bool isRTL);
    void SetSpliterRectOffset(int offset);
    void UpdateByDevice() {}
    int UpdateLayout() override;
};
