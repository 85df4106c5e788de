/*
 * Offers one item for a watched video: InitWidget stores the item and the reward action and draws
 * the cell, and a tap leads through OnADClick to the wallet. A waiting flag blocks further taps
 * until one of the two video callbacks clears it. InitWidget has to run first, because a cell
 * without an item ignores taps.
 */
#include "game/screens/freeitem/FreeADProductItemWidget.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/data/PlayerData.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/OlvoSDK.h"

using namespace engine;

VT_REGISTER_COMPONENT(FreeADProductItemWidget, [](FieldReader& r, FreeADProductItemWidget& c) {
    r.ReadRef("txtEarnNum", c._txtEarnNum);
    r.ReadRef("imgIcon", c._imgIcon);
    r.ReadRef("btnAD", c._btnAD);
})

void FreeADProductItemWidget::InitWidget(EPropId propId, std::function<void()> onADReward) {
    _onADRewardCallback = std::move(onADReward);
    _propId = propId;
    if (Button* b = _btnAD.Get(); b && !_listening) {
        b->onClick.AddListener(UIEvent<>::Listener(this, &FreeADProductItemWidget::OnADClick));
        _listening = true;
    }
    RefreshWidget();
}

void FreeADProductItemWidget::RefreshWidget() {
    if (Image* icon = _imgIcon.Get()) {
        icon->SetSprite(PlayerData::Instance().GetPropSprite(_propId));
        icon->SetNativeSize();
    }
    if (Text* t = _txtEarnNum.Get()) t->SetText("x1");
}

void FreeADProductItemWidget::OnADClick() {
    if (_waitingForVideo || _propId == EPropId::None) return;
    // None ready: the gate shows its toast and calls nothing back, so nothing is waited for.
    _waitingForVideo = Olvo::OlvoSDK::IsRewardAdReady();
    Ref<FreeADProductItemWidget> self(this);
    // Copied for the callback, so a later InitWidget with another item does not change what this
    // video pays.
    const EPropId id = _propId;
    OlvoSDKService::TryShowRadAD(
        VideoCategory,
        [self, id] {
            // Watched to the end: the item is the player's whatever became of the popup meanwhile.
            PlayerData::Instance().AddProp(EarnCategory, id, 1);
            if (FreeADProductItemWidget* w = self.Get()) {
                // Cleared before the action runs, because the action may close the popup that
                // holds this cell.
                w->_waitingForVideo = false;
                if (w->_onADRewardCallback) w->_onADRewardCallback();
            }
        },
        [self](std::string) {
            if (FreeADProductItemWidget* w = self.Get()) w->_waitingForVideo = false;
        });
}
