/*
 * Draws the hint button from the wallet and turns a press into one spent hint. InitWidget stores
 * the owner's two functions, hooks the click and draws once. A press asks the first function, gets
 * a hint from stock, coins or an advertisement, spends it, runs the second and redraws. The
 * advertisement path finishes later, in OnRewarded.
 */
#include "game/level/hints/PropsItemWidget.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/data/PlayerData.h"
#include "game/services/OlvoSDKService.h"

VT_REGISTER_COMPONENT(PropsItemWidget, [](engine::FieldReader& r, PropsItemWidget& c) {
    r.ReadRef("btnWidget", c._btnWidget);
    r.ReadRef("imgIcon", c._imgIcon);
    r.ReadRef("rectNum", c._rectNum);
    r.ReadRef("rectCoin", c._rectCoin);
    r.ReadRef("rectAD", c._rectAD);
    r.ReadRef("rectAdd", c._rectAdd);
    r.ReadRef("txtCoinCostNum", c._txtCoinCostNum);
    r.ReadRef("txtPropNum", c._txtPropNum);
    r.ReadRef("propNumBgTextLayout", c._propNumBgTextLayout);
})

namespace {
void SetShown(engine::Component* c, bool shown) {
    if (c && c->gameObject()) c->gameObject()->SetActive(shown);
}
} // namespace

// The copy constructor carries over the prop id but not the two functions, so a cloned widget
// needs its own InitWidget call.
void PropsItemWidget::InitWidget(EPropId propId, std::function<bool()> checkCanUsePropFunc,
                                 std::function<void()> propUseAction) {
    _propId = propId;
    _checkCanUsePropFunc = std::move(checkCanUsePropFunc);
    _propUseAction = std::move(propUseAction);
    if (engine::Button* b = _btnWidget.Get()) {
        // A second initialisation must not make one press spend two hints.
        engine::UIEvent<>::Listener click(this, &PropsItemWidget::OnPropItemClick);
        b->onClick.RemoveListener(click);
        b->onClick.AddListener(click);
    }
    if (engine::Image* icon = _imgIcon.Get()) {
        icon->SetOverrideSprite(nullptr);
        icon->SetNativeSize();
    }
    RefreshWidget();
}

void PropsItemWidget::RefreshWidget() {
    const PlayerData& player = PlayerData::Instance();
    const int stock = player.GetPropNum(_propId);
    const int price = player.GetPropCostCoin(_propId);
    if (engine::Text* t = _txtPropNum.Get()) t->SetText(std::to_string(stock));
    // The stock text has just changed, so the badge is laid out again now to fit the new digits.
    if (engine::ContentSizeFitter* fit = _propNumBgTextLayout.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(fit->rectTransform());
    if (engine::Text* t = _txtCoinCostNum.Get()) t->SetText(std::to_string(price));
    if (stock >= 1) {
        SetShown(_rectNum.Get(), true);
        SetShown(_rectCoin.Get(), false);
        SetShown(_rectAD.Get(), false);
    } else {
        // With no stock and a price of 50, 50 coins show the price and 49 show the advertisement
        // icon.
        const bool shortOfCoins = player.coin < price;
        SetShown(_rectNum.Get(), false);
        SetShown(_rectAD.Get(), shortOfCoins);
        SetShown(_rectCoin.Get(), !shortOfCoins);
    }
    SetShown(_rectAdd.Get(), false);
}

void PropsItemWidget::OnPropItemClick() {
    if (_checkCanUsePropFunc && !_checkCanUsePropFunc()) return;
    PlayerData& player = PlayerData::Instance();
    const int stock = player.GetPropNum(_propId);
    const int price = player.GetPropCostCoin(_propId);
    if (stock <= 0) {
        if (player.coin < price) {
            // The callback can run after the widget is gone, so it holds a Ref and its own copy of
            // the prop id.
            engine::Ref<PropsItemWidget> self(this);
            const EPropId propId = _propId;
            OlvoSDKService::TryShowRadAD(
                RewardedPlacement,
                [self, propId] {
                    if (auto* w = self.Get())
                        w->OnRewarded();
                    else // the level screen closed while the video ran: the earned hint waits in stock
                        PlayerData::Instance().AddProp(CategoryRewarded, propId, 1);
                },
                nullptr);
            return;
        }
        // A purchase goes through the stock: 0 becomes 1 here and the common line below takes it
        // back to 0, so bought and stocked hints are spent alike.
        player.CostProp(CategoryBuy, EPropId::Coin, price);
        player.AddProp(CategoryCoinBuy, _propId, 1);
    }
    player.CostProp(CategoryUse, _propId, 1);
    if (_propUseAction) _propUseAction();
    RefreshWidget();
}

// Adds and spends in one go, leaving the stock as it was. It redraws itself because the press that
// started the video returned before its own refresh.
void PropsItemWidget::OnRewarded() {
    PlayerData& player = PlayerData::Instance();
    player.AddProp(CategoryRewarded, _propId, 1);
    player.CostProp(CategoryUse, _propId, 1);
    if (_propUseAction) _propUseAction();
    RefreshWidget();
}
