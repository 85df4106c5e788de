// The settings screen's title bar: a title text and a back button that calls OnClickBack when set.
#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "game/screens/popups/UISettingItemBase.h"

class UISettingTitle : public UISettingItemBase {
    VT_COMPONENT(UISettingTitle)
public:
    engine::Ref<engine::Button> _btnBack;
    engine::Ref<engine::Text> _txtTitle;
    std::function<void()> OnClickBack;

    void SetSafeOffset(float offsetY);
    void SetBtnBackImage(std::shared_ptr<engine::Sprite> sprite);
    void SetBtnBackImageColor(engine::Color color);
    void SetTitleText(const std::string& text);
    void SetTitleTextColor(engine::Color color);
    engine::GameObject* GetTitleTextObj() const;
    void SetBackground(std::shared_ptr<engine::Sprite> sprite);
    void SetBannerWidth(float w);
    void UpdateByDevice() {}

    void Init() override;
    int UpdateLayout() override;

private:
    bool _listening = false;
};
