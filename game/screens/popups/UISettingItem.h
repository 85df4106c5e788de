// A tappable settings-list row with a trailing arrow (the contact row). A tap calls OnClickItem when
// the owner has set it.
#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "game/screens/popups/UISettingItemBase.h"

class UISettingItem : public UISettingItemBase {
    VT_COMPONENT(UISettingItem)
public:
    engine::Ref<engine::RectTransform> _arrowTrans;
    engine::Ref<engine::Button> _btnItem;
    engine::Ref<engine::Image> _btnBackImage;
    engine::Ref<engine::RectTransform> _btnBackground;
    engine::Ref<engine::RectTransform> _txtDescTrans;
    std::function<void()> OnClickItem;

    void SetNativeImage(std::shared_ptr<engine::Sprite> sprite);
    void SetNativeImageColor(engine::Color color);
    void SetBackground(std::shared_ptr<engine::Sprite> sprite);
    void UpdateByDevice() {}

    void Init() override;
    int UpdateLayout() override;

private:
    bool _listening = false;
};
