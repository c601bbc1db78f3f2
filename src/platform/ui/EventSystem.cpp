#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace platform {

EventSystem::EventSystem(Engine& engine) : EngineSystem(engine, {FramePhase::UiEvents, FramePhase::UiLayout}) {
    engine.Get<Input>(); // whose events this system dispatches
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    const auto layers = Canvas::CollectDrawLayers(engine());
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto it = layer->graphics.rbegin(); it != layer->graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->raycastTarget || !g->Raycast(screenPoint)) continue;
            if (!CanvasGroup::GroupsBlockRaycasts(g->gameObject())) continue;
            hits.push_back({&g->gameObject(), g});
        }
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    Ref<GameObject> old = selected_;
    selected_ = object;
    ExecuteEvent<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    if (selected_.get() == object) ExecuteEvent<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerCurrentRaycast;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::UpdateHover(PointerEventData& data, GameObject* over) {
    if (data.pointerEnter.get() == over && (over || data.hovered.empty())) return;
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = over ? &over->transform() : nullptr; t; t = t->parent()) chain.emplace_back(&t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& g) {
        return std::find(v.begin(), v.end(), g) != v.end();
    };
    const std::vector<Ref<GameObject>> old = data.hovered;
    data.hovered = chain;
    data.pointerEnter = over;
    for (const Ref<GameObject>& g : old) {
        if (g && !contains(chain, g))
            ExecuteEvent<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (const Ref<GameObject>& g : chain) {
        if (g && !contains(old, g))
            ExecuteEvent<IPointerEnterHandler>(g.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::ProcessMove(PointerEventData& data, Vector2 position) {
    data.delta = position - data.position;
    data.position = position;
    GameObject* hit = Raycast(position);
    data.pointerCurrentRaycast = hit;
    UpdateHover(data, hit);
    if (!data.pressed) return;
    GameObject* drag = data.pointerDrag.get();
    if (!data.dragging && drag && (position - data.pressPosition).magnitude() >= pixelDragThreshold) {
        ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        if (data.pointerPress.get() != drag) {
            // Another object takes the gesture: the press is let go without a click.
            ExecuteEvent<IPointerUpHandler>(data.pointerPress.get(),
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    if (data.dragging && (data.delta.x != 0 || data.delta.y != 0)) {
        ExecuteEvent<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::ProcessDown(PointerEventData& data) {
    data.pressed = true;
    data.dragging = false;
    data.eligibleForClick = true;
    data.delta = {};
    data.pressPosition = data.position;
    GameObject* hit = Raycast(data.position);
    data.pointerCurrentRaycast = hit;
    UpdateHover(data, hit);

    if (GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
    if (press) {
        ExecuteEvent<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        press = GetEventHandler<IPointerClickHandler>(hit);
    }
    data.pointerPress = press;
    data.rawPointerPress = hit;
    data.clickCount++;
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::ProcessUp(PointerEventData& data, bool cancelled) {
    if (!data.pressed) return;
    GameObject* press = data.pointerPress.get();
    ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!cancelled && press && data.eligibleForClick &&
        GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.get()) == press) {
        ExecuteEvent<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        ExecuteEvent<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
}

void EventSystem::Dispatch(const PointerEvent& e) {
    const bool known = pointers_.contains(e.pointerId);
    PointerEventData& data = pointers_[e.pointerId];
    data.pointerId = e.pointerId;
    switch (e.type) {
    case PointerEvent::Type::Down:
        if (data.pressed) return;
        if (!known) data.position = e.position;
        if (e.position != data.position) ProcessMove(data, e.position);
        ProcessDown(data);
        break;
    case PointerEvent::Type::Move:
        if (!known) data.position = e.position;
        ProcessMove(data, e.position);
        break;
    case PointerEvent::Type::Up:
        if (e.position != data.position) ProcessMove(data, e.position);
        ProcessUp(data, false);
        break;
    case PointerEvent::Type::Cancel:
        ProcessUp(data, true);
        break;
    }
    const bool lifted = e.type == PointerEvent::Type::Up || e.type == PointerEvent::Type::Cancel;
    if (lifted && e.pointerId != Input::kMousePointerId) {
        // A lifted finger is over nothing any more.
        UpdateHover(pointers_[e.pointerId], nullptr);
        pointers_.erase(e.pointerId);
    }
}

void EventSystem::RunPhase(FramePhase phase) {
    Canvas::ForceUpdateCanvases(engine());
    if (phase != FramePhase::UiEvents) return;
    const std::vector<PointerEvent> events = engine().Get<Input>().pointerEvents();
    for (const PointerEvent& e : events) Dispatch(e);
}

// --- helpers

Vector2 ScreenPointOf(const RectTransform& widget) { return widget.LocalToScreen(widget.rect().center()); }

float CanvasScaleOf(const RectTransform& widget) {
    const Canvas* root = widget.rootCanvas();
    return root ? root->scaleFactor() : 1;
}

bool IsDrawn(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            root = c;
        }
    }
    if (!root || !root->isDrawing()) return false;
    if (CanvasGroup::GroupAlpha(object) <= 0) return false;
    if (const auto clip = RectMask2D::ClipRectOf(object)) {
        // Scrolled out of its viewport.
        if (const auto* rt = object.GetComponent<RectTransform>()) {
            const Rect r = rt->screenRect();
            if (r.xMax() <= clip->xMin() || r.xMin() >= clip->xMax() || r.yMax() <= clip->yMin() ||
                r.yMin() >= clip->yMax()) {
                return false;
            }
        }
    }
    const auto graphics = object.GetComponents<Graphic>();
    if (graphics.empty()) return true;
    return std::any_of(graphics.begin(), graphics.end(),
                       [](const Graphic* g) { return g->enabled() && g->drawnAlpha() > 0; });
}

} // namespace platform
