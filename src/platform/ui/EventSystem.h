#pragma once

#include <map>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/ComponentCast.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace platform {

class Graphic;
class RectTransform;
struct PointerEvent;

// What a pointer is doing, handed to the handlers.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                      // screen pixels, from the bottom-left
    Vector2 delta;                         // since the pointer's last event
    Vector2 pressPosition;                 // where it went down
    Ref<GameObject> pointerCurrentRaycast; // the top-most widget under it now
    Ref<GameObject> pointerEnter;          // the object it is over (that got the enter)
    Ref<GameObject> pointerPress;          // the object that took the press (a down or click handler)
    Ref<GameObject> rawPointerPress;       // the widget under it when it went down
    Ref<GameObject> pointerDrag;           // the object that takes the drag
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    std::vector<Ref<GameObject>> hovered; // the objects it is over, from the widget up
};

// Pointer handlers: a component takes an event by deriving from the handler class (several at
// once if it likes). Handlers of components that are not active and enabled are skipped.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The selected object changes (a text input takes or loses the focus).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Calls `call` on every active and enabled component of `object` that is a handler H; false
// when there is none.
template <class H, class F>
bool ExecuteEvent(GameObject* object, F&& call) {
    if (!object) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components()) {
        if (ComponentCast::To<H>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& t : targets) {
        if (Component* c = t.get(); c && c->isActiveAndEnabled()) call(*ComponentCast::To<H>(c));
    }
    return !targets.empty();
}

// The first object from `object` up its parents that has an active handler H.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (ComponentCast::To<H>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
        }
    }
    return nullptr;
}

// The pointer dispatch of the widgets. Each frame, after Input has taken the front end's events
// (Input is created first, so it runs first), it lays out the canvases, then plays this frame's
// pointer events in order:
//   down: the top-most widget under the pointer is hit (Raycast); the first object from it up
//         its parents with a down handler takes the press (else the first with a click
//         handler); the selection moves (the old selected object is deselected when the press
//         lands elsewhere); the first object with a drag handler is the drag target;
//   move: enter and exit follow the widget under the pointer; once the pointer has moved
//         pixelDragThreshold pixels from its press, the drag begins (the press, if it is not
//         the drag target, gets its up and will not click), then every move drags;
//   up:   the press gets its up, and a click when the pointer is over an object whose click
//         handler is that same object; a drag ends. A finger then leaves what it was over.
// It lays the canvases out again after LateUpdate, before physics and drawing.
class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine);

    float pixelDragThreshold = 5;

    struct RaycastResult {
        GameObject* gameObject = nullptr;
        Graphic* graphic = nullptr;
    };
    // The widgets under a screen point that take pointers, top-most first: graphics with
    // raycastTarget, active and enabled, on a drawing canvas, inside their rectangle, not
    // under a canvas group that lets pointers through.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // The top-most of them, or nullptr.
    GameObject* Raycast(Vector2 screenPoint) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);
    // Whether a pointer is over a widget now.
    bool IsPointerOverGameObject(int pointerId) const;
    const PointerEventData* pointerData(int pointerId) const;

    // Plays one pointer event at once (the frame does this for Input's events).
    void Dispatch(const PointerEvent& event);

    // UiEvents: the layout pass, then Input's events of the frame; UiLayout: the layout pass.
    void RunPhase(FramePhase phase) override;

private:
    void ProcessMove(PointerEventData& data, Vector2 position);
    void ProcessDown(PointerEventData& data);
    void ProcessUp(PointerEventData& data, bool cancelled);
    void UpdateHover(PointerEventData& data, GameObject* over);

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
};

// --- helpers for drivers and tests
// The centre of a widget in screen pixels.
Vector2 ScreenPointOf(const RectTransform& widget);
// Screen pixels per canvas unit at a widget (its root canvas's scale factor; 1 without one).
float CanvasScaleOf(const RectTransform& widget);
// Whether an object is drawn: active in the hierarchy, under a drawing canvas, its canvas
// groups' alpha above 0, not wholly outside the masks above it, and, when it carries a
// graphic, that graphic enabled with a drawn alpha above 0.
bool IsDrawn(const GameObject& object);

} // namespace platform
