// A virtualised grid narrowed like LoopList: the factory also gets the row and column. Indexes
// outside the grid never reach the factory. Sits on the object of the engine's LoopGridView.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/LoopGridView.h"

class LoopGridList : public engine::Behaviour {
    VT_COMPONENT(LoopGridList)
public:
    using ItemFactory =
        std::function<engine::LoopListViewItem*(engine::LoopGridView* view, int index, int row, int column)>;

    engine::Ref<engine::LoopGridView> loopGridView; // found on this object when not set

    void Init(int itemTotalCount, ItemFactory onGetItemByIndex);
    engine::LoopListViewItem* OnGetItemByIndex(engine::LoopGridView* view, int index, int row, int column);
    void AddPrefab(const engine::ItemPrefabConfData& item);
    // The item's row at the top, `offset` in from the left.
    void GoToIndex(int index, float offset = 0);
    void SetItemCount(int count, bool resetPos);

private:
    ItemFactory _onGetItemByIndex;
};
