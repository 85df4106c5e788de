// The free item popup's coin cell: the item's icon, the amount ("x1") and the coin price of one hint.
// Its button grants nothing yet: the click handler is empty, and the popup's success action with it.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/EPropId.h"

class ExchangeProductItemWidget : public engine::Behaviour {
    VT_COMPONENT(ExchangeProductItemWidget)
public:
    engine::Ref<engine::Text> _txtEarnNum;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtExchangeCost;
    engine::Ref<engine::Button> _btnExchange;
    EPropId _propId = EPropId::None;
    std::function<void()> _onExchangeSuccessCallback;

    // Keeps the item and the action and adds one more click listener to the button on each call.
    void InitWidget(EPropId propId, std::function<void()> onExchangeSuccess);
    void RefreshWidget();

private:
    void OnExchangeClick();
};
