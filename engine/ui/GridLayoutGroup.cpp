/*
 * Measures and places children in equal cells. CalculateLayout turns a cell count per axis into
 * the totals the parent sees, and SetLayout works the counts out again from the current size and
 * writes the positions. With the flexible constraint the row count follows from the width, so the
 * horizontal axis must be placed before the vertical one is measured.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int CeilDiv(int a, int b) {
    // Rounds up for a positive b: 7 children in rows of 3 need 3 rows, and 0 children need 0.
    return (a + b - 1) / b;
}

} // namespace

int GridLayoutGroup::CellsThatFit(int axis, float size) const {
    const float step = Along(cellSize, axis) + Along(cellSpacing, axis);
    // A zero, negative or NaN step cannot be divided by, so one cell is assumed.
    if (!(step > 0)) {
        return 1;
    }
    // A hair of slack so that a size computed for n cells fits n cells.
    const float room = size - PaddingTotal(axis) + Along(cellSpacing, axis) + 0.001f;
    return std::max(1, static_cast<int>(std::floor(room / step)));
}

void GridLayoutGroup::CalculateLayout(int axis) {
    const int children = static_cast<int>(LayoutChildren().size());
    int minCells = 1;
    int preferredCells = 1;
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount) {
            minCells = preferredCells = Count();
        } else if (constraint == Constraint::FixedRowCount) {
            minCells = preferredCells = CeilDiv(children, Count());
        } else {
            // Prefers a roughly square block: 10 children ask for 4 columns, while the minimum
            // stays at one.
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(children))));
        }
    } else {
        if (constraint == Constraint::FixedColumnCount) {
            minCells = CeilDiv(children, Count());
        } else if (constraint == Constraint::FixedRowCount) {
            minCells = Count();
        } else {
            minCells = CeilDiv(children, CellsThatFit(0, OwnRect().Width()));
        }
        preferredCells = minCells;
    }
    auto extent = [&](int cells) {
        // Takes off the gap after the last cell: 3 cells of 100 with gaps of 10 come to 320 plus
        // padding.
        return PaddingTotal(axis) + (Along(cellSize, axis) + Along(cellSpacing, axis)) * cells -
               Along(cellSpacing, axis);
    };
    SetTotals(axis, LayoutSizes{extent(minCells), extent(std::max(minCells, preferredCells)), 0});
}

int GridLayoutGroup::ColumnCount() const {
    const int children = static_cast<int>(LayoutChildren().size());
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = Count();
    } else if (constraint == Constraint::FixedRowCount) {
        columns = CeilDiv(children, Count());
    } else {
        columns = CellsThatFit(0, OwnRect().Width());
    }
    // Columns beyond the number of children would stay empty and push the block off its alignment.
    // The inner max keeps the clamp bounds in order when there are no children.
    return std::clamp(columns, 1, std::max(1, children));
}

int GridLayoutGroup::RowCount() const {
    const int children = static_cast<int>(LayoutChildren().size());
    return children == 0 ? 0 : CeilDiv(children, ColumnCount());
}

void GridLayoutGroup::SetLayout(int axis) {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) {
        return;
    }
    const int columns = ColumnCount();
    const int cells = axis == 0 ? columns : RowCount();
    const float step = Along(cellSize, axis) + Along(cellSpacing, axis);
    const float required = step * static_cast<float>(cells) - Along(cellSpacing, axis);
    const float start = StartOffset(axis, required);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int index = static_cast<int>(i);
        // Child 5 in a grid of 3 columns lands in column 2 of row 1, both counted from 0.
        const int cell = axis == 0 ? index % columns : index / columns;
        SetChildAlongAxis(*children[i], axis, start + step * static_cast<float>(cell),
                          Along(cellSize, axis));
    }
}

std::unique_ptr<Component> GridLayoutGroup::Clone() const {
    auto copy = std::make_unique<GridLayoutGroup>();
    CopySettingsTo(*copy);
    copy->cellSize = cellSize;
    copy->cellSpacing = cellSpacing;
    copy->constraint = constraint;
    copy->constraintCount = constraintCount;
    return copy;
}

} // namespace engine
