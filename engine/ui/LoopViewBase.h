// The common ground of the virtualised list and grid views: a scroll view whose content holds only
// the items that can be seen. Items are made from named templates through NewListViewItem, parked
// (hidden, kept) when they leave the view and handed out again for the next index that comes in.
// The caller's item source is asked for an item only when its index comes into view.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/LoopListViewItem.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

// One item template: its object (kept hidden), the gap after each of its items and how many
// copies are made up front.
struct ItemPrefabConfData {
    Ref<GameObject> mItemPrefab;
    float mPadding = 0;
    int mInitCreateCount = 0;
};

class LoopViewBase : public ScrollRect {
public:
    LoopViewBase() = default;
    LoopViewBase(const LoopViewBase& o);

    std::vector<ItemPrefabConfData> mItemPrefabDataList;

    // An item made from the template of that name (a parked one when there is one), under the
    // content; null (logged) for an unknown name.
    LoopListViewItem* NewListViewItem(const std::string& itemPrefabName);
    int ItemTotalCount() const { return _itemTotalCount; }
    // The shown item of that index, or null when it is not in view.
    LoopListViewItem* GetShownItemByItemIndex(int index) const;
    int ShownItemCount() const { return static_cast<int>(_shown.size()); }
    // Asks the item source again for every shown index.
    void RefreshAllShownItem();
    // Objects made so far, shown and parked (tests, diagnostics).
    int CreatedItemCount() const { return _created; }

    void OnCloned(const CloneMap& map) override;

protected:
    const ItemPrefabConfData* FindPrefab(const std::string& name) const;
    float DefaultItemExtent(int axis) const; // the first template's size plus its padding
    void ParkItem(LoopListViewItem* item);
    void ParkAll();
    // Shows exactly the indices in [first, last] (none when first > last), asking for missing ones.
    void ShowRange(int first, int last);
    // What the subclasses provide: an item for an index (through their source), and where it goes.
    virtual LoopListViewItem* MakeItem(int index) = 0;
    virtual void PlaceItem(LoopListViewItem& item) = 0;
    void SetItemTotalCount(int count) { _itemTotalCount = count < 0 ? 0 : count; }

    std::vector<Ref<LoopListViewItem>> _shown; // in index order

private:
    std::unordered_map<std::string, std::vector<Ref<LoopListViewItem>>> _parked;
    int _itemTotalCount = 0;
    int _created = 0;
};

} // namespace engine
