/*
 * Puts the item from the popup's arguments into its two cells, and closes the popup on the close
 * button, on device back or after an advertisement reward. Entering and refreshing both go through
 * Refresh, which reads the item and hands it to the cells again, each with a callback into this
 * view. Closing goes through the UI kit by view type.
 */
#include "game/screens/freeitem/ItemFreeStoreView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"

using namespace engine;

VT_REGISTER_COMPONENT(ItemFreeStoreView, [](FieldReader& r, ItemFreeStoreView& c) {
    r.ReadRef("freeADProduct", c._freeADProduct);
    r.ReadRef("exchangeProduct", c._exchangeProduct);
})
VT_UI_VIEW_ATTRIBUTE(ItemFreeStoreView, UILayer::PopupLayer, false)

namespace {
void CloseFreeStore() {
    if (UIKit* ui = App::UI()) ui->Close<ItemFreeStoreView>();
}
} // namespace

void ItemFreeStoreView::ScriptGenerator() {
    // These paths have to match the object names in the popup's template.
    txt_title = FindChildComponent<Text>("root/panel/txt_title");
    txt_desc = FindChildComponent<Text>("root/panel/txt_desc");
    btn_close = FindChildComponent<Button>("root/panel/btn_close");
    img_close = FindChildComponent<Image>("root/panel/btn_close/img_close");
}

void ItemFreeStoreView::OnEnter() {
    if (Button* b = btn_close.Get()) b->onClick.AddListener([] { CloseFreeStore(); });
    Refresh();
    UIPopup::OnEnter();
}

void ItemFreeStoreView::OnRefresh() {
    UIPopup::OnRefresh();
    Refresh();
}

void ItemFreeStoreView::OnDeviceBack() {
    CloseFreeStore();
}

void ItemFreeStoreView::OnADReward() {
    CloseFreeStore();
}

void ItemFreeStoreView::Refresh() {
    const UIArgs& args = Args();
    // Without a usable argument the popup only logs a warning and goes on with the item it already
    // has: None on a first opening, the earlier item on a refresh.
    if (args.empty()) {
        Debug::LogWarning("ItemFreeStoreView: opened without an item");
    } else if (auto id = args[0].TryGet<EPropId>()) {
        _propId = *id;
    } else if (auto n = args[0].TryGet<int>()) {
        _propId = static_cast<EPropId>(*n);
    } else {
        Debug::LogWarning("ItemFreeStoreView: argument 0 is not an item id");
    }
    // The cells keep these callbacks, so they hold the view by Ref and do nothing once it is gone.
    Ref<ItemFreeStoreView> self(this);
    if (FreeADProductItemWidget* cell = _freeADProduct.Get())
        cell->InitWidget(_propId, [self] {
            if (ItemFreeStoreView* v = self.Get()) v->OnADReward();
        });
    if (ExchangeProductItemWidget* cell = _exchangeProduct.Get())
        cell->InitWidget(_propId, [self] {
            if (ItemFreeStoreView* v = self.Get()) v->OnExchangeSuccess();
        });
}
