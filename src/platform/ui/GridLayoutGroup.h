#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/Text.h"

namespace platform {

class RectTransform;

// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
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
class GridLayoutGroup : public Component, public ILayoutGroup, public ILayoutElement, public ILayoutWatched {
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
    // A field or the grid's size differs from the last layout (children coming and going change
    // the hierarchy, which the pass follows anyway).
    bool LayoutInputsChanged() const override { return Inputs() != laidOut_; }
    void Load(Fields& fields) override;
    void OnEnable() override { watch_.Start(*this, *this); }
    void OnDisable() override { watch_.Stop(*this); }

private:
    struct LayoutInputs {
        RectOffset padding;
        Vector2 cellSize, spacing;
        Corner startCorner = Corner::UpperLeft;
        Axis startAxis = Axis::Horizontal;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        Constraint constraint = Constraint::Flexible;
        int constraintCount = 0;
        Vector2 size;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs Inputs() const;
    void CellCounts(int count, int& x, int& y) const;

    LayoutInputs laidOut_;
    LayoutWatch watch_;
};

} // namespace platform
