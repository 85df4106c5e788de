/*
 * Fills one popup cell with an item's sprite and a fixed amount, without a price. InitWidget must
 * store the item id before it calls RefreshWidget, because the sprite is looked up by that id.
 */
#include "game/screens/freeitem/FreeADProductItemWidget.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/data/PlayerData.h"

using namespace engine;

VT_REGISTER_COMPONENT(FreeADProductItemWidget, [](FieldReader& r, FreeADProductItemWidget& c) {
    r.ReadRef("txtEarnNum", c._txtEarnNum);
    r.ReadRef("imgIcon", c._imgIcon);
    r.ReadRef("btnAD", c._btnAD);
})

void FreeADProductItemWidget::InitWidget(EPropId propId, std::function<void()> onADReward) {
    _onADRewardCallback = std::move(onADReward);
    _propId = propId;
    if (Button* b = _btnAD.Get())
        b->onClick.AddListener(UIEvent<>::Listener(this, &FreeADProductItemWidget::OnADClick));
    RefreshWidget();
}

void FreeADProductItemWidget::RefreshWidget() {
    if (Image* icon = _imgIcon.Get()) {
        icon->SetSprite(PlayerData::Instance().GetPropSprite(_propId));
        icon->SetNativeSize();
    }
    // Each reference is tested separately, so a template without an icon still gets its amount.
    if (Text* t = _txtEarnNum.Get()) t->SetText("x1");
}

void FreeADProductItemWidget::OnADClick() {
    // No advertisement is offered from here in this build; the rewarded-video gate stands ready.
}
