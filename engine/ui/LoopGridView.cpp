/*
 * Sizes the content for the whole grid but asks for items only for the rows in view. InitGridView
 * has to run first, since it stores the item source and measures the cell on which positions,
 * ranges and scroll limits rest. Count changes, jumps and each frame's scrolling all end in
 * UpdateShown, which turns the content's y into a range of item indices.
 */
#include "engine/ui/LoopGridView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void LoopGridView::InitGridView(int itemTotalCount, ItemSource source) {
    _source = std::move(source);
    horizontal = false;
    vertical = true;
    _cell = {DefaultItemExtent(0), DefaultItemExtent(1)};
    for (auto& p : mItemPrefabDataList)
        if (GameObject* go = p.mItemPrefab.Get()) go->SetActive(false);
    ParkAll(); // a new source: every item is asked for anew
    SetListItemCount(itemTotalCount, true);
}

int LoopGridView::RowCount() const {
    // Rounds up so that a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows.
    return (ItemTotalCount() + Columns() - 1) / Columns();
}

float LoopGridView::MaxScroll() const {
    RectTransform* v = viewRect();
    return std::max(0.f, RowCount() * _cell.y - (v ? v->rect().height : 0));
}

void LoopGridView::SetListItemCount(int itemCount, bool resetPos) {
    SetItemTotalCount(itemCount);
    RectTransform* c = content.Get();
    if (!c || !viewRect()) return;
    // A kept scroll is clamped because a smaller count can leave it past the new end.
    const float y = resetPos ? 0 : std::clamp(c->anchoredPosition().y, 0.f, MaxScroll());
    c->SetLayout({0, 1}, {0, 1}, {0, 1}, {0, y}, {Columns() * _cell.x, RowCount() * _cell.y});
    StopMovement();
    UpdateShown();
}

void LoopGridView::MovePanelToItemByIndex(int index, float offsetX, float offsetY) {
    RectTransform* c = content.Get();
    if (!c) return;
    StopMovement();
    const float y = std::clamp((index / Columns()) * _cell.y - offsetY, 0.f, MaxScroll());
    c->SetAnchoredPosition({offsetX, y});
    UpdateShown();
}

LoopListViewItem* LoopGridView::MakeItem(int index) {
    return _source ? _source(this, index, index / Columns(), index % Columns()) : nullptr;
}

void LoopGridView::PlaceItem(LoopListViewItem& item) {
    RectTransform* rt = item.rectTransform();
    if (!rt) return;
    const int i = item.ItemIndex();
    rt->SetLayout({0, 1}, {0, 1}, {0, 1}, {(i % Columns()) * _cell.x, -(i / Columns()) * _cell.y},
                  rt->rect().size());
}

void LoopGridView::UpdateShown() {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v || _cell.y <= 0 || ItemTotalCount() == 0) {
        ShowRange(0, -1);
        return;
    }
    const float s = c->anchoredPosition().y;
    // With rows 100 high, 3 columns, a viewport 250 high and scroll 120, rows 1 to 3 are in view,
    // so items 3 to 11 are requested.
    const int firstRow = std::max(0, static_cast<int>(std::floor((s + 0.5f) / _cell.y)));
    const int lastRow = static_cast<int>(std::floor((s + v->rect().height - 0.5f) / _cell.y));
    ShowRange(firstRow * Columns(), (lastRow + 1) * Columns() - 1);
}

void LoopGridView::LateUpdate() {
    ScrollRect::LateUpdate();
    UpdateShown();
}

} // namespace engine
