// A popup offering one item (a hint) for coins or for watching a rewarded advertisement: the item's
// icon, "x1" and the hint price. Nothing in the game opens it and its two buttons grant nothing yet;
// it stands ready with its cells. No logic object; destroyed on close.
#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIPopup.h"
#include "game/data/EPropId.h"
#include "game/screens/freeitem/ExchangeProductItemWidget.h"
#include "game/screens/freeitem/FreeADProductItemWidget.h"

class ItemFreeStoreView : public UIPopup {
    VT_COMPONENT(ItemFreeStoreView)
public:
    engine::Ref<engine::Text> txt_title;
    engine::Ref<engine::Text> txt_desc;
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Image> img_close;
    EPropId _propId = EPropId::None;
    // Set in the template.
    engine::Ref<FreeADProductItemWidget> _freeADProduct;
    engine::Ref<ExchangeProductItemWidget> _exchangeProduct;

    // Argument 0: the item on offer (an EPropId or its integer).
    void OnRefresh() override;
    void OnDeviceBack() override;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override { return nullptr; }
    void ScriptGenerator() override;
    void OnEnter() override;

private:
    void Refresh();
    // The item was earned with an advertisement: the offer is over.
    void OnADReward();
    void OnExchangeSuccess() {}
};
