/*
 * Drives an engine list view through a stored item factory. Init must come first unless
 * loopListView was assigned beforehand, because adding templates, jumping and resizing all quietly
 * do nothing without a view.
 */
#include "framework/ui/LoopList.h"

#include "engine/core/GameObject.h"

using engine::LoopListView;
using engine::LoopListViewItem;

void LoopList::Init(int itemTotalCount, ItemFactory onGetItemByIndex) {
    if (!loopListView) loopListView = gameObject()->GetComponent<LoopListView>();
    _onGetItemByIndex = std::move(onGetItemByIndex);
    if (LoopListView* view = loopListView.Get())
        view->InitListView(itemTotalCount, [this](LoopListView* v, int i) { return OnGetItemByIndex(v, i); });
}

LoopListViewItem* LoopList::OnGetItemByIndex(LoopListView* view, int index) {
    // Null means no item. An empty factory is caught here too, since calling an empty
    // std::function throws.
    if (index < 0 || !view || index >= view->ItemTotalCount() || !_onGetItemByIndex) return nullptr;
    return _onGetItemByIndex(view, index);
}

void LoopList::AddPrefab(const engine::ItemPrefabConfData& item) {
    LoopListView* view = loopListView.Get();
    if (!view || !item.mItemPrefab) return;
    view->mItemPrefabDataList.push_back(item);
}

void LoopList::GoToIndex(int index, float offset) {
    LoopListView* view = loopListView.Get();
    if (!view || index < 0 || index >= view->ItemTotalCount()) return;
    view->MovePanelToItemIndex(index, offset);
}

void LoopList::SetItemCount(int count, bool resetPos) {
    LoopListView* view = loopListView.Get();
    if (!view || count == view->ItemTotalCount()) return;
    // The count changes before the refresh, so items requested by the refresh are checked against
    // the new total.
    view->SetListItemCount(count, resetPos);
    view->RefreshAllShownItem();
}
