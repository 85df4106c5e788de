// The free item popup's advertisement cell: the item's icon and the amount ("x1") with a watch button.
// Its button shows no advertisement yet: the click handler is empty, and the popup's reward action.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/EPropId.h"

class FreeADProductItemWidget : public engine::Behaviour {
    VT_COMPONENT(FreeADProductItemWidget)
public:
    engine::Ref<engine::Text> _txtEarnNum;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Button> _btnAD;
    EPropId _propId = EPropId::None;
    std::function<void()> _onADRewardCallback;

    // Keeps the item and the action and adds one more click listener to the button on each call.
    void InitWidget(EPropId propId, std::function<void()> onADReward);
    void RefreshWidget();

private:
    void OnADClick();
};
