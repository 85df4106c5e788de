// A virtualised list (vertical or horizontal) narrowed to what screens need: initialise with a count
// and an item factory, add item templates, jump to an index, change the count. Indexes outside the
// list never reach the factory. Sits on the object of the engine's LoopListView.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/LoopListView.h"

class LoopList : public engine::Behaviour {
    VT_COMPONENT(LoopList)
public:
    using ItemFactory = std::function<engine::LoopListViewItem*(engine::LoopListView* view, int index)>;

    engine::Ref<engine::LoopListView> loopListView; // found on this object when not set

    void Init(int itemTotalCount, ItemFactory onGetItemByIndex);
    engine::LoopListViewItem* OnGetItemByIndex(engine::LoopListView* view, int index);
    // A template entry without a template is ignored.
    void AddPrefab(const engine::ItemPrefabConfData& item);
    void GoToIndex(int index, float offset = 0);
    // The same count changes nothing, not even a refresh.
    void SetItemCount(int count, bool resetPos);

private:
    ItemFactory _onGetItemByIndex;
};
