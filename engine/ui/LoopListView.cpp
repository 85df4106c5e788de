/*
 * Runs a one-axis list in which an item's place is its index times one shared extent, so scroll,
 * visible range and nearest item all come from plain arithmetic. InitListView sets the source and
 * the extent before anything else can work. Scroll and SetScroll hide the direction from the rest
 * of the code. Each frame LateUpdate lets the base class scroll, moves any snap along, then
 * refreshes the shown items. Snapping goes from None to Moving to Finished, and a drag or a jump
 * returns it to None.
 */
#include "engine/ui/LoopListView.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// Templates give the scroll view's fields and the arrangement; item templates are added in code.
VT_REGISTER_COMPONENT(LoopListViewItem)
VT_REGISTER_COMPONENT(LoopListView, [](FieldReader& r, LoopListView& v) {
    ScrollRect::ReadFields(r, v);
    r.ReadEnum("arrangeType", v.mArrangeType, {"TopToBottom", "LeftToRight"});
})

void LoopListView::InitListView(int itemTotalCount, ItemSource source, const LoopListViewInitParam* param) {
    _source = std::move(source);
    if (param) _param = *param;
    horizontal = IsHorizontal();
    vertical = !horizontal;
    _extent = DefaultItemExtent(horizontal ? 0 : 1);
    for (auto& p : mItemPrefabDataList)
        if (GameObject* go = p.mItemPrefab.Get()) go->SetActive(false);
    ParkAll(); // a new source: every item is asked for anew
    ClearSnapData();
    SetListItemCount(itemTotalCount, true);
}

float LoopListView::ViewExtent() const {
    RectTransform* v = viewRect();
    if (!v) return 0;
    return IsHorizontal() ? v->rect().width : v->rect().height;
}

float LoopListView::MaxScroll() const {
    return std::max(0.f, ItemTotalCount() * _extent - ViewExtent());
}

float LoopListView::Scroll() const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    // The content moves left or up as the list advances, so x is negated to make the scroll grow
    // from 0 in both directions.
    return IsHorizontal() ? -c->anchoredPosition().x : c->anchoredPosition().y;
}

void LoopListView::SetScroll(float s) {
    RectTransform* c = content.Get();
    if (!c) return;
    s = std::clamp(s, 0.f, MaxScroll());
    c->SetAnchoredPosition(IsHorizontal() ? Vec2{-s, 0} : Vec2{0, s});
}

float LoopListView::ItemOffsetInViewport(int index) const {
    return index * _extent - Scroll();
}

void LoopListView::SetListItemCount(int itemCount, bool resetPos) {
    SetItemTotalCount(itemCount);
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    // The content starts at the viewport's start edge and is as long as all the items together.
    const float length = ItemTotalCount() * _extent;
    if (IsHorizontal())
        c->SetLayout({0, 0}, {0, 1}, {0, 1}, c->anchoredPosition(), {length, 0});
    else
        c->SetLayout({0, 1}, {1, 1}, {0, 1}, c->anchoredPosition(), {0, length});
    // Passing the current scroll back through SetScroll clamps it to the range of the new count.
    SetScroll(resetPos ? 0 : Scroll());
    StopMovement();
    UpdateShown();
}

void LoopListView::MovePanelToItemIndex(int index, float offset) {
    StopMovement();
    ClearSnapData();
    // With an extent of 100, index 5 and offset 40 scroll to 460, which leaves the item 40 past
    // the viewport's start; near either end the clamp wins and the offset is not met.
    SetScroll(index * _extent - offset);
    UpdateShown();
}

void LoopListView::SetSnapTargetItemIndex(int index) {
    _snapTarget = std::clamp(index, 0, std::max(0, ItemTotalCount() - 1));
    _snapState = SnapState::Moving;
    _snapVelocity = 0;
}

void LoopListView::ClearSnapData() {
    _snapState = SnapState::None;
    _snapVelocity = 0;
}

LoopListViewItem* LoopListView::MakeItem(int index) {
    return _source ? _source(this, index) : nullptr;
}

void LoopListView::PlaceItem(LoopListViewItem& item) {
    RectTransform* rt = item.rectTransform();
    if (!rt) return;
    const float at = item.ItemIndex() * _extent;
    Vec2 size = rt->rect().size();
    if (IsHorizontal())
        rt->SetLayout({0, 1}, {0, 1}, {0, 1}, {at, 0}, size);
    else
        rt->SetLayout({0, 1}, {0, 1}, {0, 1}, {0, -at}, size);
}

void LoopListView::UpdateShown() {
    if (_extent <= 0 || ItemTotalCount() == 0) {
        ShowRange(0, -1);
        _nearest = -1;
        return;
    }
    const float s = Scroll();
    // Half a unit of an item at either edge does not count as in view (and absorbs rounding).
    const int first = static_cast<int>(std::floor((s + 0.5f) / _extent));
    // With an extent of 100 and a viewport of 300, scroll 0 gives items 0 to 2, as 299.5 / 100
    // rounds down to 2; without the half unit item 3 would count too.
    const int last = static_cast<int>(std::floor((s + ViewExtent() - 0.5f) / _extent));
    ShowRange(first, last);
    // Rounds to the item whose start is closest to the viewport's start: at extent 100, scroll 149
    // gives 1 and 150 gives 2.
    const int nearest = std::clamp(static_cast<int>(std::lround(s / _extent)), 0, ItemTotalCount() - 1);
    if (nearest != _nearest) {
        _nearest = nearest;
        // Runs after ShowRange so that the lookup sees the range just shown.
        if (mOnSnapNearestChanged) mOnSnapNearestChanged(this, GetShownItemByItemIndex(nearest));
    }
}

void LoopListView::OnBeginDrag(PointerEventData& e) {
    ScrollRect::OnBeginDrag(e);
    ClearSnapData();
}

void LoopListView::OnEndDrag(PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    if (mOnEndDragAction) mOnEndDragAction(this);
}

void LoopListView::LateUpdate() {
    const bool canSnap = mItemSnapEnable && !IsDragging() && ItemTotalCount() > 0 && _extent > 0;
    // A snap starts by itself only from None, once scrolling has slowed enough. Finished does not
    // restart it, so a settled list stays put until ClearSnapData runs.
    if (canSnap && _snapState == SnapState::None && std::fabs(AxisVelocity()) < _param.mSnapVecThreshold)
        SetSnapTargetItemIndex(_nearest < 0 ? 0 : _nearest);
    // Stops leftover scroll velocity before the base update, so that it does not pull against the
    // snap.
    if (canSnap && _snapState == SnapState::Moving) StopMovement();
    ScrollRect::LateUpdate();
    bool finished = false;
    if (canSnap && _snapState == SnapState::Moving) {
        // The last items may be unable to reach the start edge: 10 items of 100 in a viewport of
        // 300 stop at 700, so target 9 becomes 700 and the snap can still finish.
        const float target = std::clamp(_snapTarget * _extent, 0.f, MaxScroll());
        const float dt = Time::unscaledDeltaTime;
        float next =
            dt > 0 ? SmoothDamp(Scroll(), target, _snapVelocity, _param.mSmoothDumpRate, dt) : Scroll();
        if (std::fabs(target - next) < _param.mSnapFinishThreshold) {
            next = target;
            _snapState = SnapState::Finished;
            finished = true;
        }
        SetScroll(next);
    }
    UpdateShown();
    // Reported last, when the scroll is exactly on target and the shown range matches it.
    if (finished && mOnSnapItemFinished) mOnSnapItemFinished(this, GetShownItemByItemIndex(_snapTarget));
}

} // namespace engine
