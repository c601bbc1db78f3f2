#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/ComponentCast.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigation.h"

namespace platform {

class Graphic;
class ILayoutWatched;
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
    // The handlers are chosen before any runs (a handler may enable or add others); a few fit
    // here without the heap.
    constexpr std::size_t kInline = 8;
    std::array<Ref<Component>, kInline> first;
    std::vector<Ref<Component>> more;
    std::size_t count = 0;
    for (const auto& c : object->components()) {
        if (!ComponentCast::To<H>(c.get()) || !c->isActiveAndEnabled()) continue;
        if (count < kInline) {
            first[count] = c.get();
        } else {
            more.emplace_back(c.get());
        }
        ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = i < kInline ? first[i].get() : more[i - kInline].get();
        if (c && c->isActiveAndEnabled()) call(*ComponentCast::To<H>(c));
    }
    return count > 0;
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
// Then the keys' and the d-pad's focus moves and presses (FocusNavigation). It lays the
// canvases out again after LateUpdate, before physics and drawing.
//
// The layout pass runs only when something it depends on changed since it last ran: a widget's
// placement (RectTransform's setters), the hierarchy (objects made, destroyed, moved, activated
// or deactivated; Engine::hierarchyVersion), the screen size, a root canvas's scale factor, or
// the inputs of a watched layout controller (a fitted text's string, a grid's cells), or a
// pointer handler ran. Widgets keep their rectangles between changes (see layoutVersion).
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

    // The focus that keys and a gamepad move between buttons.
    FocusNavigation& navigation() { return navigation_; }
    const FocusNavigation& navigation() const { return navigation_; }

    // UiEvents: the layout pass, then Input's events of the frame; UiLayout: the layout pass.
    void RunPhase(FramePhase phase) override;

    // --- layout
    // Bumped by every change of a widget's placement that can move or resize other widgets;
    // with Engine::hierarchyVersion it tells whether remembered rectangles still hold.
    std::uint64_t layoutVersion() const { return layoutVersion_; }
    void MarkLayoutChanged() { ++layoutVersion_; }
    // Runs the layout pass if anything it depends on changed since it last ran.
    void UpdateLayout();
    // Runs the pass at every UpdateLayout, changed or not (how the frame used to lay out; kept
    // for the benchmarks that compare the two).
    bool layoutEveryTime = false;
    // Whether UpdateLayout would run the pass now.
    bool LayoutDue() const;
    // Layout controllers whose inputs are public fields join while they are active and enabled.
    void Watch(ILayoutWatched& controller);
    void Unwatch(ILayoutWatched& controller);
    // A graphic or a canvas was enabled or disabled: the hit tests collect what is drawn again.
    void MarkDrawnChanged() { ++drawnVersion_; }
    // The same, told to the engine's event system if it has one.
    static void MarkLayoutChanged(Engine& engine);
    static void MarkDrawnChanged(Engine& engine);

private:
    void RememberLayout();
    bool ScalesChanged() const;
    // Collects the draw layers for this frame's hit tests, once per frame and hierarchy state
    // unless a handler ran since (it may have changed what is drawn).
    const std::vector<Canvas::DrawLayer>& HitLayers() const;
    template <class H, class F>
    void Send(GameObject* object, F&& call) {
        if (ExecuteEvent<H>(object, std::forward<F>(call))) ++handlerRuns_;
    }

    void ProcessMove(PointerEventData& data, Vector2 position);
    void ProcessDown(PointerEventData& data);
    void ProcessUp(PointerEventData& data, bool cancelled);
    void UpdateHover(PointerEventData& data, GameObject* over);

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    FocusNavigation navigation_;

    std::uint64_t layoutVersion_ = 0;
    std::uint64_t laidOutLayout_ = ~std::uint64_t{0}; // the versions the last pass ran at
    std::uint64_t laidOutHierarchy_ = ~std::uint64_t{0};
    std::uint64_t laidOutHandlerRuns_ = 0;
    int laidOutScreen_[2] = {0, 0};
    std::vector<Canvas*> laidOutCanvases_;                     // the active canvases in scene order
    std::vector<std::pair<Ref<Canvas>, float>> laidOutScales_; // the root canvases and their scale factors
    std::vector<ILayoutWatched*> watched_;
    std::uint64_t drawnVersion_ = 0;

    mutable std::vector<Canvas::DrawLayer> hitLayers_;
    mutable std::uint64_t hitLayersKey_[4] = {~std::uint64_t{0}, 0, 0, 0}; // frame, hierarchy, handler runs, drawn
    std::uint64_t handlerRuns_ = 0;
};

// Watches a layout controller (EventSystem::Watch) while it is active and enabled: Start from
// its OnEnable, Stop from its OnDisable. Without an event system there is nothing to tell.
class LayoutWatch {
public:
    void Start(Component& owner, ILayoutWatched& controller);
    void Stop(ILayoutWatched& controller);

private:
    EventSystem* system_ = nullptr;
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
