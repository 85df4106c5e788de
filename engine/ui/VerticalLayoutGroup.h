// Children stacked top to bottom (or reversed), in the group's rectangle.
#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Gives the shared base its direction. The four layout passes forward to base helpers with axis 0
// for horizontal or 1 for vertical, and pass true on both axes.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    VT_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup& o) = default;
    void CalculateLayoutInputHorizontal() override {
        // The LayoutGroup step runs ahead of the axis calculation; the vertical pass does not
        // repeat it.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

} // namespace engine
