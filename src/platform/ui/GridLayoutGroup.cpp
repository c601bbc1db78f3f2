/*
 * Arranges child rectangles in equal cells. CellCounts works out how many columns and rows the
 * constraint or the rectangle gives, and columns() and rows() trim that to what the children can
 * fill. ApplyChildLayout and preferredSize both build on the trimmed counts, so the placed block
 * and the reported size agree. ApplyChildLayout also stores a snapshot of its inputs, which
 * LayoutInputsChanged compares with the current ones.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

std::vector<RectTransform*> GridLayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        if (!t->gameObject().activeInHierarchy()) continue;
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void GridLayoutGroup::CellCounts(int count, int& x, int& y) const {
    const Rect r = RectTransform::RectOf(transform());
    x = 1;
    y = 1;
    if (constraint == Constraint::FixedColumnCount) {
        x = std::max(constraintCount, 1);
        // Rounds up so that a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
        // rows.
        y = std::max(1, (count + x - 1) / x);
    } else if (constraint == Constraint::FixedRowCount) {
        y = std::max(constraintCount, 1);
        x = std::max(1, (count + y - 1) / y);
    } else {
        const float w = r.width - padding.left - padding.right;
        const float h = r.height - padding.top - padding.bottom;
        // n cells have only n - 1 gaps, so one spacing is added before dividing: a width of 320
        // with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from
        // losing a cell that just fits. A step of zero or less is never divided by and leaves the
        // count at 1.
        if (cellSize.x + spacing.x > 0)
            x = std::max(1, static_cast<int>(std::floor((w + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        if (cellSize.y + spacing.y > 0)
            y = std::max(1, static_cast<int>(std::floor((h + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    }
}

int GridLayoutGroup::columns() const {
    const int n = static_cast<int>(LaidOutChildren().size());
    int x, y;
    CellCounts(n, x, y);
    // Must come before the clamps, whose upper bound n may not be below 1.
    if (n == 0) return 0;
    if (startAxis == Axis::Horizontal) return std::clamp(x, 1, n);
    // When columns are filled first, no more are used than the children need: 5 children, 2 to a
    // column, take at most (5 + 1) / 2 = 3.
    return std::clamp(x, 1, (n + std::clamp(y, 1, n) - 1) / std::clamp(y, 1, n));
}

// Mirrors columns() with the axes exchanged.
int GridLayoutGroup::rows() const {
    const int n = static_cast<int>(LaidOutChildren().size());
    int x, y;
    CellCounts(n, x, y);
    if (n == 0) return 0;
    if (startAxis == Axis::Vertical) return std::clamp(y, 1, n);
    return std::clamp(y, 1, (n + std::clamp(x, 1, n) - 1) / std::clamp(x, 1, n));
}

// With no children only the padding remains.
Vector2 GridLayoutGroup::preferredSize() const {
    const int c = columns(), r = rows();
    return {padding.left + padding.right + (c > 0 ? c * cellSize.x + (c - 1) * spacing.x : 0),
            padding.top + padding.bottom + (r > 0 ? r * cellSize.y + (r - 1) * spacing.y : 0)};
}

GridLayoutGroup::LayoutInputs GridLayoutGroup::Inputs() const {
    // The values must follow the member order of LayoutInputs. The rectangle's size is among them
    // so that a resize counts as a change.
    return {padding,     cellSize,        spacing,
            startCorner, startAxis,       childAlignment,
            constraint,  constraintCount, RectTransform::RectOf(transform()).size()};
}

void GridLayoutGroup::ApplyChildLayout() {
    // Taken before the empty check, so a grid without children is also recorded as laid out.
    laidOut_ = Inputs();
    const std::vector<RectTransform*> children = LaidOutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const int cols = columns(), rowCount = rows();
    // At least 1 once there are children, so the divisions below are defined.
    const int perMainAxis = startAxis == Axis::Horizontal ? cols : rowCount;
    const Rect r = RectTransform::RectOf(transform());

    const Vector2 required{cols * cellSize.x + (cols - 1) * spacing.x,
                           rowCount * cellSize.y + (rowCount - 1) * spacing.y};
    // Read as row * 3 + column: a value of 4 gives 1 and 1, hence 0.5 on both axes, the middle.
    const int a = static_cast<int>(childAlignment);
    const float alignX = static_cast<float>(a % 3) * 0.5f, alignY = static_cast<float>(a / 3) * 0.5f;
    // The free space is shared out by the alignment: 500 wide with 320 required leaves 180, and
    // 0.5 starts the block at 90.
    const float startX = padding.left + (r.width - padding.left - padding.right - required.x) * alignX;
    const float startY = padding.top + (r.height - padding.top - padding.bottom - required.y) * alignY;
    const int corner = static_cast<int>(startCorner);

    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Relies on the order of Corner: odd values are the right corners, 2 and 3 the lower ones.
        // In 3 columns, column 0 becomes 2.
        if (corner % 2 == 1) px = cols - 1 - px;
        if (corner / 2 == 1) py = rowCount - 1 - py;
        RectTransform* child = children[static_cast<size_t>(i)];
        // Positions from the top-left corner, x to the right and y downwards.
        const float x = startX + (cellSize.x + spacing.x) * static_cast<float>(px);
        const float y = startY + (cellSize.y + spacing.y) * static_cast<float>(py);
        const Vector2 pivot = child->pivot();
        // With both anchors on one point the size delta is the child's whole size.
        child->SetAnchorMin({0, 1});
        child->SetAnchorMax({0, 1});
        child->SetSizeDelta(cellSize);
        // Anchored positions locate the pivot with y upwards, hence the minus signs: a cell of 100
        // at x 110, y 0 with a central pivot goes to (160, -50).
        child->SetAnchoredPosition({x + cellSize.x * pivot.x, -y - cellSize.y * (1 - pivot.y)});
    }
}

void GridLayoutGroup::Load(Fields& f) {
    std::vector<float> pad;
    if (f.Get("padding", pad)) {
        if (pad.size() != 4) f.Fail("padding", "expected [left, right, top, bottom]");
        // The list's order matches RectOffset's members, which this initialiser fills by position.
        padding = {pad[0], pad[1], pad[2], pad[3]};
    }
    f.Get("cellSize", cellSize);
    f.Get("spacing", spacing);
    f.GetEnum("startCorner", startCorner,
              {{"UpperLeft", Corner::UpperLeft},
               {"UpperRight", Corner::UpperRight},
               {"LowerLeft", Corner::LowerLeft},
               {"LowerRight", Corner::LowerRight}});
    f.GetEnum("startAxis", startAxis, {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    f.GetEnum("childAlignment", childAlignment, kTextAnchorNames);
    f.GetEnum("constraint", constraint,
              {{"Flexible", Constraint::Flexible},
               {"FixedColumnCount", Constraint::FixedColumnCount},
               {"FixedRowCount", Constraint::FixedRowCount}});
    // CellCounts applies the same minimum again, since code can set the public field directly.
    f.GetAtLeast("constraintCount", constraintCount, 1);
}

} // namespace platform
