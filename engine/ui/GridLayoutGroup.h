// Lays children out in cells of one size, filling rows or columns from a chosen corner, with an
// optional fixed number of columns or rows. Cell sizes are set by the group; children's own
// layout inputs are not read.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
    VT_COMPONENT(GridLayoutGroup)
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup& o) = default;

    Corner startCorner() const { return _startCorner; }
    Axis startAxis() const { return _startAxis; }
    Vec2 cellSize() const { return _cellSize; }
    Vec2 spacing() const { return _spacing; }
    Constraint constraint() const { return _constraint; }
    int constraintCount() const { return _constraintCount; }
    void SetStartCorner(Corner c) { SetProperty(_startCorner, c); }
    void SetStartAxis(Axis a) { SetProperty(_startAxis, a); }
    void SetCellSize(Vec2 v) { SetProperty(_cellSize, v); }
    void SetSpacing(Vec2 v) { SetProperty(_spacing, v); }
    void SetConstraint(Constraint c) { SetProperty(_constraint, c); }
    void SetConstraintCount(int n) { SetProperty(_constraintCount, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Vec2 _cellSize{100, 100};
    Vec2 _spacing;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

} // namespace engine
