/*
 * Cycles item objects between the shown list and parked lists keyed by template name. ShowRange
 * parks what has left the range, keeps what is still inside and calls MakeItem for the gaps;
 * NewListViewItem serves such requests from the parked list before it instantiates. An item's
 * index is written after MakeItem returns and before PlaceItem, so placement can rely on it but
 * item creation cannot.
 */
#include "engine/ui/LoopViewBase.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

// The copy starts with no shown or parked items and a count of zero, so it does not share the
// source's item objects.
LoopViewBase::LoopViewBase(const LoopViewBase& o)
    : ScrollRect(o), mItemPrefabDataList(o.mItemPrefabDataList) {}

void LoopViewBase::OnCloned(const CloneMap& map) {
    ScrollRect::OnCloned(map);
    for (auto& p : mItemPrefabDataList)
        p.mItemPrefab = map.Remap(p.mItemPrefab);
}

const ItemPrefabConfData* LoopViewBase::FindPrefab(const std::string& name) const {
    for (const auto& p : mItemPrefabDataList)
        if (GameObject* go = p.mItemPrefab.Get(); go && go->name == name) return &p;
    return nullptr;
}

// Templates that are gone or have no RectTransform are skipped. A first usable template 80 high
// with padding 5 gives 85 on axis 1; 0 means no usable template.
float LoopViewBase::DefaultItemExtent(int axis) const {
    for (const auto& p : mItemPrefabDataList) {
        GameObject* go = p.mItemPrefab.Get();
        auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
        if (!rt) continue;
        Rect r = rt->rect();
        return (axis == 0 ? r.width : r.height) + p.mPadding;
    }
    return 0;
}

LoopListViewItem* LoopViewBase::NewListViewItem(const std::string& itemPrefabName) {
    RectTransform* c = content.Get();
    const ItemPrefabConfData* prefab = FindPrefab(itemPrefabName);
    if (!c || !prefab) {
        Debug::LogError("LoopListView: no item template named " + itemPrefabName);
        return nullptr;
    }
    auto& parked = _parked[itemPrefabName];
    // Handles whose object was destroyed while parked are dropped on the way. A reused item keeps
    // the state it was hidden with.
    while (!parked.empty()) {
        LoopListViewItem* item = parked.back().Get();
        parked.pop_back();
        if (item) {
            item->gameObject()->SetActive(true);
            return item;
        }
    }
    GameObject* go = GameObject::Instantiate(prefab->mItemPrefab.Get(), c);
    go->name = itemPrefabName;
    go->SetActive(true);
    auto* item = go->GetComponent<LoopListViewItem>();
    if (!item) item = go->AddComponent<LoopListViewItem>();
    item->_prefabName = itemPrefabName;
    item->_view = this;
    ++_created;
    return item;
}

LoopListViewItem* LoopViewBase::GetShownItemByItemIndex(int index) const {
    for (const auto& r : _shown)
        if (LoopListViewItem* item = r.Get(); item && item->_itemIndex == index) return item;
    return nullptr;
}

void LoopViewBase::ParkItem(LoopListViewItem* item) {
    if (!item) return;
    item->gameObject()->SetActive(false);
    // With the index cleared, a lookup by index cannot match a parked item.
    item->_itemIndex = -1;
    _parked[item->_prefabName].emplace_back(item);
}

void LoopViewBase::ParkAll() {
    for (auto& r : _shown)
        ParkItem(r.Get());
    _shown.clear();
}

void LoopViewBase::ShowRange(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, _itemTotalCount - 1);
    std::vector<Ref<LoopListViewItem>> keep;
    // Parking happens before any MakeItem call so that departing objects can serve the arriving
    // indices: going from 0..4 to 1..5, item 0 is free for index 5 if both use the same template.
    for (auto& r : _shown) {
        LoopListViewItem* item = r.Get();
        if (!item) continue;
        if (item->_itemIndex >= first && item->_itemIndex <= last)
            keep.push_back(r);
        else
            ParkItem(item);
    }
    std::vector<Ref<LoopListViewItem>> shown;
    size_t k = 0;
    for (int i = first; i <= last; ++i) {
        // The kept items are in ascending index order, so one cursor is enough. An index the
        // source declined is absent from the list and is asked for again on the next call.
        LoopListViewItem* item = k < keep.size() && keep[k]->_itemIndex == i ? keep[k++].Get() : nullptr;
        if (!item) {
            item = MakeItem(i);
            if (!item) continue; // the source has nothing for this index
            item->_itemIndex = i;
        }
        PlaceItem(*item);
        shown.emplace_back(item);
    }
    _shown = std::move(shown);
}

void LoopViewBase::RefreshAllShownItem() {
    // The indices are saved first because parking resets them to -1. Those beyond a reduced item
    // count are dropped below.
    std::vector<int> indices;
    for (auto& r : _shown)
        if (LoopListViewItem* item = r.Get()) indices.push_back(item->_itemIndex);
    ParkAll();
    for (int i : indices)
        if (LoopListViewItem* item = i < _itemTotalCount ? MakeItem(i) : nullptr) {
            item->_itemIndex = i;
            PlaceItem(*item);
            _shown.emplace_back(item);
        }
}

} // namespace engine
