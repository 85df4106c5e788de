/*
 * Fills one popup cell with an item's sprite, a fixed amount and a coin price. InitWidget stores
 * the item and the callback, hooks the button and then draws through RefreshWidget, which relies
 * only on the stored item and the current price and so can be called again by itself.
 */
#include "game/screens/freeitem/ExchangeProductItemWidget.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "game/data/GameConst.h"
#include "game/data/PlayerData.h"

using namespace engine;

VT_REGISTER_COMPONENT(ExchangeProductItemWidget, [](FieldReader& r, ExchangeProductItemWidget& c) {
    r.ReadRef("txtEarnNum", c._txtEarnNum);
    r.ReadRef("imgIcon", c._imgIcon);
    r.ReadRef("txtExchangeCost", c._txtExchangeCost);
    r.ReadRef("btnExchange", c._btnExchange);
})

void ExchangeProductItemWidget::InitWidget(EPropId propId, std::function<void()> onExchangeSuccess) {
    _onExchangeSuccessCallback = std::move(onExchangeSuccess);
    _propId = propId;
    if (Button* b = _btnExchange.Get())
        b->onClick.AddListener(UIEvent<>::Listener(this, &ExchangeProductItemWidget::OnExchangeClick));
    RefreshWidget();
}

void ExchangeProductItemWidget::RefreshWidget() {
    if (Image* icon = _imgIcon.Get()) {
        icon->SetSprite(PlayerData::Instance().GetPropSprite(_propId));
        // The sprite goes in first, because the native size is taken from the sprite the image
        // holds at that moment.
        icon->SetNativeSize();
    }
    if (Text* t = _txtEarnNum.Get()) t->SetText("x1");
    if (Text* t = _txtExchangeCost.Get()) t->SetText(std::to_string(GameConst::GetHintCostCoinNum()));
}

void ExchangeProductItemWidget::OnExchangeClick() {
    // Nothing is exchanged in this build; the price, the wallet and the success action stand ready.
}
