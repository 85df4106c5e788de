// A virtualised list: items of one extent along the scroll axis (the first template's size plus its
// padding), laid out top to bottom or left to right from the viewport's start edge; only the items
// in view exist. With snapping on, the list comes to rest with an item's start edge on the
// viewport's start edge: once a drag ends and the speed is under the threshold it eases to the
// nearest item, or to the target the end-of-drag handler set.
#pragma once
#include <functional>

#include "engine/ui/LoopViewBase.h"

namespace engine {

enum class ListItemArrangeType { TopToBottom, LeftToRight };

struct LoopListViewInitParam {
    float mSnapVecThreshold = 145; // snapping waits until the speed is under this
    float mSmoothDumpRate = 0.3f;  // smoothing time of the snap movement, seconds
    float mSnapFinishThreshold = 0.1f;
};

class LoopListView : public LoopViewBase {
    VT_COMPONENT(LoopListView)
public:
    using ItemSource = std::function<LoopListViewItem*(LoopListView* view, int index)>;
    using ItemCallback = std::function<void(LoopListView* view, LoopListViewItem* item)>;

    ListItemArrangeType mArrangeType = ListItemArrangeType::TopToBottom;
    bool mItemSnapEnable = false;
    ItemCallback mOnSnapItemFinished;
    ItemCallback mOnSnapNearestChanged;
    std::function<void(LoopListView* view)> mOnEndDragAction;

    static LoopListViewInitParam CopyDefaultInitParam() { return {}; }

    // Lays the content out for `itemTotalCount` items and shows the first ones.
    void InitListView(int itemTotalCount, ItemSource source, const LoopListViewInitParam* param = nullptr);
    void SetListItemCount(int itemCount, bool resetPos = true);
    // Scrolls so that the item's start edge is `offset` past the viewport's start edge (held inside
    // the content's range).
    void MovePanelToItemIndex(int index, float offset = 0);

    int CurSnapNearestItemIndex() const { return _nearest; }
    void SetSnapTargetItemIndex(int index);
    void ClearSnapData();
    bool IsSnapping() const { return _snapState == SnapState::Moving; }
    // Distance from the viewport's start edge (left, or top) to the item's start edge, along the axis.
    float ItemOffsetInViewport(int index) const;
    // The speed along the scroll axis (positive: the content moves right, or up).
    float AxisVelocity() const { return IsHorizontal() ? velocity.x : velocity.y; }
    float ItemExtent() const { return _extent; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

protected:
    LoopListViewItem* MakeItem(int index) override;
    void PlaceItem(LoopListViewItem& item) override;

private:
    enum class SnapState { None, Moving, Finished };
    bool IsHorizontal() const { return mArrangeType == ListItemArrangeType::LeftToRight; }
    float ViewExtent() const;
    float MaxScroll() const;
    float Scroll() const;
    void SetScroll(float s);
    void UpdateShown();

    ItemSource _source;
    LoopListViewInitParam _param;
    float _extent = 0;
    int _nearest = -1;
    SnapState _snapState = SnapState::None;
    int _snapTarget = 0;
    float _snapVelocity = 0;
};

} // namespace engine
