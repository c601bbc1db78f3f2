#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class RectTransform;

// A scrolling view: dragging over it moves its content (a child of the viewport, usually under
// a RectMask2D) along the allowed axes. With Clamped movement (Elastic counts as Clamped: the
// engine has no spring) the content never leaves a gap at the viewport's edges, and content
// smaller than the viewport sits at its top-left; the clamp is kept after every drag and each
// frame, so positions set in code are brought back into range too. A drag over a button in the
// list scrolls it, and the button gets no click.
//
// Data: "content", "viewport" (paths of objects with RectTransforms; the viewport defaults to
// this object), "horizontal", "vertical", "movementType" ("Unrestricted" | "Elastic" |
// "Clamped").
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    UIEvent<Vector2> onValueChanged; // the normalized position after a move

    // 0 to 1 on each axis: (0, 0) shows the content's bottom-left, (1, 1) its top-right. An
    // axis whose content fits the viewport reads 0.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void LateUpdate() override;
    void Load(Fields& fields) override;

private:
    RectTransform* View() const;
    // The content's and the viewport's rectangles in the viewport's units.
    bool Bounds(Rect& contentRect, Rect& viewRect) const;
    // Moves the content by a vector in the viewport's units.
    void MoveContent(Vector2 viewDelta);
    void Clamp();

    bool dragging_ = false;
};

} // namespace platform
