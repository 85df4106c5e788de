/*
 * Puts an engine grid view behind a bounds-checked item factory. Init binds the view and stores
 * the factory; cell requests then come back through OnGetItemByIndex, and the other calls do
 * nothing while no view is bound.
 */
#include "framework/ui/LoopGridList.h"

#include "engine/core/GameObject.h"

using engine::LoopGridView;
using engine::LoopListViewItem;

void LoopGridList::Init(int itemTotalCount, ItemFactory onGetItemByIndex) {
    if (!loopGridView) loopGridView = gameObject()->GetComponent<LoopGridView>();
    _onGetItemByIndex = std::move(onGetItemByIndex);
    if (LoopGridView* view = loopGridView.Get())
        view->InitGridView(itemTotalCount, [this](LoopGridView* v, int i, int r, int c) {
            return OnGetItemByIndex(v, i, r, c);
        });
}

LoopListViewItem* LoopGridList::OnGetItemByIndex(LoopGridView* view, int index, int row, int column) {
    if (index < 0 || !view || index >= view->ItemTotalCount() || !_onGetItemByIndex) return nullptr;
    return _onGetItemByIndex(view, index, row, column);
}

void LoopGridList::AddPrefab(const engine::ItemPrefabConfData& item) {
    LoopGridView* view = loopGridView.Get();
    if (!view || !item.mItemPrefab) return;
    view->mItemPrefabDataList.push_back(item);
}

// An index out of range is ignored, not clamped: with 10 items, 9 moves the grid and 10 does
// nothing.
void LoopGridList::GoToIndex(int index, float offset) {
    LoopGridView* view = loopGridView.Get();
    if (!view || index < 0 || index >= view->ItemTotalCount()) return;
    view->MovePanelToItemByIndex(index, offset, 0);
}

void LoopGridList::SetItemCount(int count, bool resetPos) {
    LoopGridView* view = loopGridView.Get();
    // An unchanged count returns before the refresh, so this call can't be used to redraw changed
    // data.
    if (!view || count == view->ItemTotalCount()) return;
    view->SetListItemCount(count, resetPos);
    view->RefreshAllShownItem();
}
