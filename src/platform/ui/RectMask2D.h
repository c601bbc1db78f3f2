#pragma once

#include <optional>

#include "platform/object/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

class GameObject;

// Clips the widgets below it to its rectangle: outside it they are neither drawn nor hit by
// pointers (a scrolling list's viewport). Nested masks clip to the overlap of their rectangles.
class RectMask2D : public Component {
public:
    // The rectangle it clips to, in screen pixels (axis-aligned bounds of the widget).
    Rect screenRect() const;

    // The screen rectangle an object is clipped to by the enabled masks above it (its own
    // included), or nothing when none clips it. An empty rectangle clips everything.
    static std::optional<Rect> ClipRectOf(const GameObject& object);
};

// A mask drawn with its own graphic or not (showMaskGraphic); it clips to its rectangle like
// RectMask2D.
//
// Data: "showMaskGraphic".
class Mask : public RectMask2D {
public:
    bool showMaskGraphic = true;
    void Load(Fields& fields) override;
};

} // namespace platform
