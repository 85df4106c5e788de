/*
 * Reports the space a grid of equal cells needs, then sizes and places the children. The
 * horizontal input pass comes first, as it runs the base class step before the child list is read;
 * the vertical input pass of a flexible grid needs the final width to know its column count.
 * SetCellsAlongAxis sets cell sizes on axis 0 and positions on both axes on axis 1, when width and
 * height are both known.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren().size());
    int minColumns, preferredColumns;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 2 rows need 4. The 0.001 stops float error
        // from turning an exact quotient into one column more.
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(count / static_cast<float>(_constraintCount) - 0.001f));
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 7 children give a root of 2.65, so 3 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float ph = padding().horizontal();
    // Each column counts one spacing, so the last is taken back: 3 columns of 100 with spacing 10
    // need 3 * 110 - 10 = 320.
    SetLayoutInputForAxis(ph + (_cellSize.x + _spacing.x) * minColumns - _spacing.x,
                          ph + (_cellSize.x + _spacing.x) * preferredColumns - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren().size());
    int minRows;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(_constraintCount) - 0.001f));
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        float width = rectTransform() ? rectTransform()->rect().width : 0;
        // One spacing is added because n cells have n - 1 gaps. Width 330 without padding, cell
        // 100 and spacing 10 give 340 / 110, so 3 columns; 7 children then take 3 rows.
        int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + _spacing.x + 0.001f) /
                                                    (_cellSize.x + _spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    float minSpace = padding().vertical() + (_cellSize.y + _spacing.y) * minRows - _spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first, so the vertical pass sees final cells.
        for (RectTransform* c : children)
            c->SetLayout({0, 1}, {0, 1}, c->pivot(), c->anchoredPosition(), _cellSize);
        return;
    }
    RectTransform* rt = rectTransform();
    // An empty group must leave here, since the clamps below need an upper bound of at least 1.
    if (!rt || count == 0) return;
    float width = rt->rect().width, height = rt->rect().height;
    int cellCountX = 1, cellCountY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellCountX = _constraintCount;
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (_constraint == Constraint::FixedRowCount) {
        cellCountY = _constraintCount;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A cell step of zero or less cannot be divided by, so the count is unbounded here and is
        // cut to the child count below.
        cellCountX = _cellSize.x + _spacing.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(
                                           std::floor((width - padding().horizontal() + _spacing.x + 0.001f) /
                                                      (_cellSize.x + _spacing.x))));
        cellCountY =
            _cellSize.y + _spacing.y <= 0
                ? INT_MAX
                : std::max(1,
                           static_cast<int>(std::floor((height - padding().vertical() + _spacing.y + 0.001f) /
                                                       (_cellSize.y + _spacing.y))));
    }
    // Relies on the order of Corner: odd values are the right-hand corners, and values from 2 up
    // are the lower ones.
    int cornerX = static_cast<int>(_startCorner) % 2;
    int cornerY = static_cast<int>(_startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (_startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the cells really used, so that alignment works on the filled block. With 7
        // children and room for 3 by 5 cells, filling along rows, the block is 3 by 3.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1,
                             static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1,
                             static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    }
    Vec2 required{actualX * _cellSize.x + (actualX - 1) * _spacing.x,
                  actualY * _cellSize.y + (actualY - 1) * _spacing.y};
    Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (_startAxis == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the index within the used block: with 3 columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[i], 0, start.x + (_cellSize.x + _spacing.x) * px, _cellSize.x, 1.f);
        SetChildAlongAxis(children[i], 1, start.y + (_cellSize.y + _spacing.y) * py, _cellSize.y, 1.f);
    }
}

} // namespace engine
