#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/Text.h"

namespace platform {

class RectTransform;

// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Lays its active children out in a grid of equal cells, in child order, during the layout
// pass: each child is anchored to the grid's top-left, sized to cellSize and placed in its cell.
// The cells fill rows (startAxis Horizontal) or columns (Vertical) from startCorner; the number
// of columns is constraintCount with FixedColumnCount, the number of rows with FixedRowCount,
// and as many as fit the rectangle with Flexible. The block of cells sits in the rectangle by
// childAlignment. Children without a RectTransform are left alone.
//
// Data: "padding" ([left, right, top, bottom]), "cellSize", "spacing", "startCorner"
// ("UpperLeft" | "UpperRight" | "LowerLeft" | "LowerRight"), "startAxis" ("Horizontal" |
// "Vertical"), "childAlignment" (a TextAnchor name), "constraint" ("Flexible" |
// "FixedColumnCount" | "FixedRowCount"), "constraintCount".
class GridLayoutGroup : public Component, public ILayoutGroup, public ILayoutElement {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // The children it places (active, with a RectTransform), in order.
    std::vector<RectTransform*> LaidOutChildren() const;
    // The columns and rows the children take now.
    int columns() const;
    int rows() const;
    // The width and height the cells need, padding included.
    Vector2 preferredSize() const;
    float preferredWidth() const override { return preferredSize().x; }
    float preferredHeight() const override { return preferredSize().y; }

    void ApplyChildLayout() override;
    void Load(Fields& fields) override;

private:
    void CellCounts(int count, int& x, int& y) const;
};

} // namespace platform
