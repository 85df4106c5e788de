// A spacer between groups of the settings list, with a split line.
#pragma once
#include "game/screens/popups/UISettingItemBase.h"

class UISettingsGroupFiller : public UISettingItemBase {
    VT_COMPONENT(UISettingsGroupFiller)
public:
    engine::Ref<engine::RectTransform> _splitLine;
    engine::Ref<engine::Image> _splitLineImg;
    engine::Ref<engine::RectTransform> rectTransform;

    void SetFillerRectHeight(int h);
    void SetBackground(std::shared_ptr<engine::Sprite> sprite);
    void SetSplitLineImg(std::shared_ptr<engine::Sprite> sprite);
    void UpdateByDevice() {}
    int UpdateLayout() override;
};
