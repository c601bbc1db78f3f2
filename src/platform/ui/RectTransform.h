#pragma once

#include <array>
#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;
class EventSystem;
class Transform;

// The placement of a widget inside its parent's rectangle, in canvas units.
//
// The anchors are fractions of the parent's rectangle (0, 0 its bottom-left corner; 1, 1 its
// top-right); the widget's size is the distance between its anchors plus `sizeDelta`, and its
// `pivot` (fractions of its own rectangle) sits at `anchoredPosition` from the anchor point.
// Equal anchors give a fixed-size widget; anchors (0, 0) and (1, 1) with sizeDelta 0 fill the
// parent. The object's Transform carries the same placement for code that works with it: its
// local x and y are the pivot's position from the parent's pivot (kept in step by the layout
// pass and by the setters here, and read back when someone moves the transform), and its
// rotation and scale turn and scale the widget about its pivot.
//
// Data: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" ([x, y] each;
// defaults 0.5, 0.5, 0.5 and 0, 0 and 100, 100). A UI object's x and y come from
// anchoredPosition; the object's "position" gives only its z.
//
// The rectangle (and whether this is a root canvas) is remembered until the layout or the
// hierarchy changes (EventSystem::layoutVersion, Engine::hierarchyVersion), so that asking it
// does not climb to the canvas each time; a widget outside any scene with an event system
// works it out each time.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // --- placement fields
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Edges of the widget from its anchors (bottom-left and top-right).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Makes the widget `size` wide (or high) with its anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // --- computed geometry
    // The widget's rectangle in its own units, relative to its pivot.
    Rect rect() const;
    // The point, in the parent's units from the parent's pivot, from which anchoredPosition is
    // measured.
    Vector2 anchorReference() const;
    // The pivot's position in the parent's units (what the transform's local x and y hold).
    Vector2 localPositionInParent() const { return anchorReference() + anchoredPosition(); }
    // From this widget's units to its root canvas's units (origin at the canvas's pivot).
    Affine2 localToCanvas() const;
    // Corners in root canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> canvasCorners() const;
    // Bounds of the corners in screen pixels.
    Rect screenRect() const;
    Vector2 LocalToScreen(Vector2 local) const;
    // The screen point in this widget's units; false when it has no canvas or a zero scale.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The nearest canvas up the hierarchy (this object's included), and the top-most one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Writes the transform's local x and y from the placement (the layout pass does this).
    void SyncTransform();

    // --- helpers for any object of a UI tree, with or without a RectTransform
    // The rectangle children are placed in: a widget's rect, a root canvas's, or an empty one.
    static Rect RectOf(const Transform& t);
    static Affine2 NodeToCanvas(const Transform& t);
    static Canvas* RootCanvasOf(const Transform& t);

    void Awake() override;
    void Load(Fields& fields) override;

private:
    struct Geometry {
        Rect rect;
        bool isRoot = false;
    };
    const Geometry& geometry() const;
    Geometry ComputeGeometry() const;
    EventSystem* layoutClock() const;
    // A placement field that can move or resize other widgets changed.
    void PlacementChanged();
    bool IsRootCanvas() const { return geometry().isRoot; }
    void StartTracking() const;
    void WriteTransform();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    mutable Vector2 written_;       // the transform's local x, y as last written or read here
    mutable bool tracking_ = false; // written_ is valid

    mutable EventSystem* clock_ = nullptr; // found on first use
    mutable Geometry geometry_;
    mutable std::uint64_t geometryLayout_ = ~std::uint64_t{0}; // the versions geometry_ holds for
    mutable std::uint64_t geometryHierarchy_ = ~std::uint64_t{0};
};

} // namespace platform
