// A virtualised grid scrolled vertically: a fixed number of columns, rows from the top, cells of the
// first template's size plus its padding; only the rows in view have items.
#pragma once
#include <functional>

#include "engine/ui/LoopViewBase.h"

namespace engine {

class LoopGridView : public LoopViewBase {
    VT_COMPONENT(LoopGridView)
public:
    using ItemSource = std::function<LoopListViewItem*(LoopGridView* view, int index, int row, int column)>;

    int mFixedColumnCount = 1;

    void InitGridView(int itemTotalCount, ItemSource source);
    void SetListItemCount(int itemCount, bool resetPos = true);
    // Scrolls so that the item's row starts `offsetY` below the viewport's top (held inside the
    // content's range); the grid does not scroll sideways, so `offsetX` only moves the content when
    // it is wider than the viewport.
    void MovePanelToItemByIndex(int index, float offsetX = 0, float offsetY = 0);
    int RowCount() const;

    void LateUpdate() override;

protected:
    LoopListViewItem* MakeItem(int index) override;
    void PlaceItem(LoopListViewItem& item) override;

private:
    int Columns() const { return mFixedColumnCount > 0 ? mFixedColumnCount : 1; }
    float MaxScroll() const;
    void UpdateShown();

    ItemSource _source;
    Vec2 _cell;
};

} // namespace engine
