/*
 * Turns an engine list view into a pager by hooking its drag and snap callbacks. Init sets the
 * page count, builds the dots, then starts the view; after that a released drag or a dot tap sets
 * a snap target, and the view's nearest-item callback repaints the dots. The dot list is kept in
 * page order, so a position in it doubles as a page index.
 */
#include "framework/ui/PageList.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::LoopListView;
using engine::LoopListViewItem;

namespace {
GameObject* Child(GameObject* go, const char* name) {
    engine::Transform* t = go ? go->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}
} // namespace

void PageList::Init(int pageCount, PageFactory onGetItemByIndex, float snapSpeed, float snapFinishThreshold) {
    // Set before anything else because both the dot creation and the factory's range check read
    // it.
    _pageCount = pageCount;
    if (_hasDot) InitAllDots();
    if (!loopListView) loopListView = gameObject()->GetComponent<LoopListView>();
    _onGetItemByIndex = std::move(onGetItemByIndex);
    LoopListView* view = loopListView.Get();
    if (!view) return;
    engine::LoopListViewInitParam param = LoopListView::CopyDefaultInitParam();
    param.mSnapVecThreshold = 99999; // snap whatever the speed
    // The rate is inversely proportional to the speed: 10 gives 1, 20 gives 0.5. Zero or a
    // negative speed keeps the engine's default and avoids dividing by zero.
    param.mSmoothDumpRate = snapSpeed > 0 ? 10 / snapSpeed : param.mSmoothDumpRate;
    param.mSnapFinishThreshold = snapFinishThreshold;
    // Snapping and the callbacks are in place before InitListView, so whatever it triggers already
    // finds them.
    view->mItemSnapEnable = true;
    view->mOnEndDragAction = [this](LoopListView* v) { OnEndDrag(v); };
    view->mOnSnapNearestChanged = [this](LoopListView* v, LoopListViewItem* item) {
        OnSnapNearestChanged(v, item);
    };
    view->mOnSnapItemFinished = [this](LoopListView* v, LoopListViewItem* item) { OnSnapFinish(v, item); };
    view->InitListView(
        pageCount, [this](LoopListView* v, int i) { return OnGetItemByIndex(v, i); }, &param);
    if (_hasDot) UpdateAllDots();
}

LoopListViewItem* PageList::OnGetItemByIndex(LoopListView* view, int pageIndex) {
    if (pageIndex < 0 || pageIndex >= _pageCount || !_onGetItemByIndex) return nullptr;
    return _onGetItemByIndex(view, pageIndex);
}

void PageList::GoToIndex(int index, float offset) {
    LoopListView* view = loopListView.Get();
    if (!view || index < 0 || index >= view->ItemTotalCount()) return;
    view->MovePanelToItemIndex(index, offset);
}

// Example with nearest 3 and its left edge at 40: velocity 200 gives page 2, velocity -200 gives
// 3, as page 3 is already moving towards the edge. With the edge at -40 the same velocities give 3
// and 4. A velocity of 30 gives 3 in either case.
int PageList::ChooseSnapPage(float velocity, float cornerX, int nearest) {
    if (std::fabs(velocity) < FlickSpeed) return nearest;
    if (cornerX > 0) return velocity > 0 ? nearest - 1 : nearest;
    if (cornerX < 0) return velocity > 0 ? nearest : nearest + 1;
    return velocity > 0 ? nearest - 1 : nearest + 1;
}

void PageList::OnEndDrag(LoopListView* view) {
    if (!view) return;
    const int n = view->CurSnapNearestItemIndex();
    // Without a shown nearest item there is no offset to judge the flick by, so the snap state is
    // cleared instead.
    if (!view->GetShownItemByItemIndex(n)) {
        view->ClearSnapData();
        return;
    }
    view->SetSnapTargetItemIndex(ChooseSnapPage(view->AxisVelocity(), view->ItemOffsetInViewport(n), n));
}

void PageList::OnSnapNearestChanged(LoopListView*, LoopListViewItem*) {
    if (_hasDot) UpdateAllDots();
}

void PageList::OnSnapFinish(LoopListView* view, LoopListViewItem* item) {
    if (onSnapFinish) onSnapFinish(view, item);
}

void PageList::OnDotClicked(int index) {
    LoopListView* view = loopListView.Get();
    if (!view) return;
    const int i = view->CurSnapNearestItemIndex();
    // A tap on the current page's dot, or one made while there is no valid nearest page, is
    // ignored.
    if (i >= 0 && i < _pageCount && index != i) view->SetSnapTargetItemIndex(index);
}

void PageList::InitAllDots() {
    GameObject* tmpl = dotTemplate.Get();
    // The template is hidden and serves only as a source for copies; CreateOneDot activates each
    // copy itself.
    if (tmpl) tmpl->SetActive(false);
    for (int i = 0; i < _pageCount; ++i)
        CreateOneDot(dotsRoot.Get(), tmpl);
}

void PageList::CreateOneDot(engine::Transform* parent, GameObject* dotTemplateObject) {
    if (!dotTemplateObject) return;
    // Taken before the push, so numbering continues from the existing dots: with three present,
    // the next is "dot3" and its click handler keeps index 3.
    const int index = static_cast<int>(_dotElemList.size());
    GameObject* dot = GameObject::Instantiate(dotTemplateObject, parent);
    dot->name = "dot" + std::to_string(index);
    dot->SetActive(true);
    engine::Transform* t = dot->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotationZ(0);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) rt->SetAnchoredPosition3D({0, 0, 0});
    t->SetAsLastSibling();
    _dotElemList.push_back({dot, Child(dot, "DotNormal"), Child(dot, "DotSelect")});
    // Clicks are wired only at creation; changing the flags later leaves existing dots as they
    // were.
    if (_hasDot && _isClickEvent) {
        auto* button = dot->GetComponent<engine::Button>();
        if (!button) button = dot->AddComponent<engine::Button>();
        button->onClick.AddListener([this, index] { OnDotClicked(index); });
    }
}

void PageList::AppendDots(int count) {
    for (int i = 0; i < count; ++i)
        CreateOneDot(dotsRoot.Get(), dotTemplate.Get());
}

void PageList::CreateDots(int count) {
    AppendDots(count);
}

// Removes from the end, so the remaining dots keep the indexes their click handlers captured.
// Asking for more than exist just empties the list.
void PageList::RemoveDots(int count) {
    for (int i = 0; i < count && !_dotElemList.empty(); ++i) {
        if (GameObject* go = _dotElemList.back().dotElemRoot.Get()) GameObject::Destroy(go);
        _dotElemList.pop_back();
    }
}

void PageList::ResetDots() {
    // With no dots yet this creates none. Otherwise it matches the page count: 3 dots for 5 pages
    // appends 2, and 7 dots removes 2.
    if (_dotElemList.empty()) return;
    const int have = static_cast<int>(_dotElemList.size());
    if (have < _pageCount) AppendDots(_pageCount - have);
    if (have > _pageCount) RemoveDots(have - _pageCount);
    if (LoopListView* view = loopListView.Get()) RefreshAllDots(view->CurSnapNearestItemIndex());
}

// An index outside the list leaves every dot unselected. A dot missing either child is still
// handled for the other.
void PageList::RefreshAllDots(int selectedIndex) {
    for (int i = 0; i < static_cast<int>(_dotElemList.size()); ++i) {
        const bool selected = i == selectedIndex;
        if (GameObject* n = _dotElemList[i].dotNormal.Get()) n->SetActive(!selected);
        if (GameObject* s = _dotElemList[i].dotSelect.Get()) s->SetActive(selected);
    }
}

void PageList::UpdateAllDots() {
    LoopListView* view = loopListView.Get();
    if (!view) return;
    const int i = view->CurSnapNearestItemIndex();
    // With no valid nearest page the dots keep their last state rather than all going unselected.
    if (i >= 0 && i < _pageCount && i < static_cast<int>(_dotElemList.size())) RefreshAllDots(i);
}
