#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Puts its children in equal cells, row by row from the upper left. The cells' block sits in the
// group by childAlignment; spacing and the control/expand settings of LayoutGroup do not apply
// (cellSpacing does, and every child is sized to the cell).
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 cellSpacing{0, 0};
    // Flexible fits as many columns as the width allows.
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;
    // Columns and rows the children fill at the current size.
    int ColumnCount() const;
    int RowCount() const;

    std::unique_ptr<Component> Clone() const override;

private:
    // Cells that fit along an axis of the given size (at least 1).
    int CellsThatFit(int axis, float size) const;
    int Count() const { return constraintCount > 0 ? constraintCount : 1; }
};

} // namespace engine
