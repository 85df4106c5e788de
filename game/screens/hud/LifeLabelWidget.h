// The life counter of screen headers: the number of lives (or the unlimited-life icon) and the time
// to the next regained life. Shown only while lives are switched on; it reads the player record and
// the refill countdown and changes neither.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ButtonAnimation;

class LifeLabelWidget : public engine::Behaviour {
    VT_COMPONENT(LifeLabelWidget)
public:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Image> _imgUnlimitedIcon;
    engine::Ref<engine::Text> _txtNum;
    engine::Ref<engine::Text> _txtCountDownTime;
    engine::Ref<engine::Transform> _transAdd;
    engine::Ref<engine::Button> _btnWidget;

    void InitWidget(std::function<void()> clickAction, bool btnActive);
    void RefreshWidget();
    void RemoveListener();
    engine::Vec3 GetIconPos() const;
    void SetBtnActive(bool active);

    void OnDestroy() override;

private:
    void OnLifeChange(std::string category, int delta, int total);
    void OnRefreshEvent();

    engine::Ref<ButtonAnimation> _btnAnim;
};
