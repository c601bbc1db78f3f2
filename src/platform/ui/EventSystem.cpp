#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace platform {

EventSystem::EventSystem(Engine& engine)
    : EngineSystem(engine, {FramePhase::UiEvents, FramePhase::UiLayout}), navigation_(engine) {
    engine.Get<Input>(); // whose events this system dispatches
}

namespace {

// Calls `hit(graphic)` for the widgets under a screen point that take pointers, top-most first,
// until it returns false.
template <class F>
void ForEachHit(const std::vector<Canvas::DrawLayer>& layers, Vector2 screenPoint, F&& hit) {
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto it = layer->graphics.rbegin(); it != layer->graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->raycastTarget || !g->Raycast(screenPoint)) continue;
            if (!CanvasGroup::GroupsBlockRaycasts(g->gameObject())) continue;
            if (!hit(*g)) return;
        }
    }
}

} // namespace

const std::vector<Canvas::DrawLayer>& EventSystem::HitLayers() const {
    // What is drawn changes with the hierarchy, with enabled flags, with canvas settings and
    // cameras (seen once a frame), and with whatever a handler does.
    const std::uint64_t key[4] = {static_cast<std::uint64_t>(engine().time().frameCount), engine().hierarchyVersion(),
                                  handlerRuns_, drawnVersion_};
    if (std::equal(std::begin(key), std::end(key), std::begin(hitLayersKey_))) return hitLayers_;
    if (engine().hierarchyVersion() != laidOutHierarchy_) {
        Canvas::CollectDrawLayers(engine().FindObjectsOfType<Canvas>(), hitLayers_);
    } else {
        Canvas::CollectDrawLayers(laidOutCanvases_, hitLayers_);
    }
    std::copy(std::begin(key), std::end(key), std::begin(hitLayersKey_));
    return hitLayers_;
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    ForEachHit(HitLayers(), screenPoint, [&](Graphic& g) {
        hits.push_back({&g.gameObject(), &g});
        return true;
    });
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
    GameObject* top = nullptr;
    ForEachHit(HitLayers(), screenPoint, [&](Graphic& g) {
        top = &g.gameObject();
        return false;
    });
    return top;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    Ref<GameObject> old = selected_;
    selected_ = object;
    Send<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    if (selected_.get() == object) Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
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
            Send<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (const Ref<GameObject>& g : chain) {
        if (g && !contains(old, g))
            Send<IPointerEnterHandler>(g.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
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
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        if (data.pointerPress.get() != drag) {
            // Another object takes the gesture: the press is let go without a click.
            Send<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    if (data.dragging && (data.delta.x != 0 || data.delta.y != 0)) {
        Send<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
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
        Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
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
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!cancelled && press && data.eligibleForClick &&
        GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.get()) == press) {
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Send<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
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
    UpdateLayout();
    if (phase != FramePhase::UiEvents) return;
    // Input's list of the frame is not touched by the handlers: Input takes new events only at
    // the start of the next frame.
    bool pointerWentDown = false;
    for (const PointerEvent& e : engine().Get<Input>().pointerEvents()) {
        Dispatch(e);
        pointerWentDown = pointerWentDown || e.type == PointerEvent::Type::Down;
    }
    navigation_.Update(pointerWentDown);
}

// --- layout

void EventSystem::Watch(ILayoutWatched& controller) {
    Unwatch(controller);
    watched_.push_back(&controller);
    MarkLayoutChanged();
}

void EventSystem::Unwatch(ILayoutWatched& controller) {
    if (std::erase(watched_, &controller) > 0) MarkLayoutChanged();
}

bool EventSystem::ScalesChanged() const {
    const Screen& screen = engine().Get<Screen>();
    if (screen.width() != laidOutScreen_[0] || screen.height() != laidOutScreen_[1]) return true;
    for (const auto& [canvas, scale] : laidOutScales_) {
        // A canvas scaler's fields are public: its factor is compared, not told.
        if (const Canvas* c = canvas.get(); !c || c->scaleFactor() != scale) return true;
    }
    return false;
}

bool EventSystem::LayoutDue() const {
    if (layoutVersion_ != laidOutLayout_ || engine().hierarchyVersion() != laidOutHierarchy_) return true;
    // A pointer handler may have changed anything, through fields no one is told of.
    if (handlerRuns_ != laidOutHandlerRuns_ || ScalesChanged()) return true;
    return std::any_of(watched_.begin(), watched_.end(),
                       [](const ILayoutWatched* w) { return w->LayoutInputsChanged(); });
}

void EventSystem::UpdateLayout() {
    if (!layoutEveryTime && !LayoutDue()) return;
    // Rectangles remembered at another screen size or scale no longer hold.
    if (ScalesChanged()) MarkLayoutChanged();
    RememberLayout();
    // One pass top-down: a widget's rectangle comes from its parent's, remembered since the
    // parent was placed. A pass that changed placements again (a fitted text inside a grid) runs
    // once more, as a second pass would have settled them.
    for (int pass = 0; pass < 3; ++pass) {
        const std::uint64_t before = layoutVersion_;
        Canvas::UpdateCanvases(laidOutCanvases_);
        if (layoutVersion_ == before) break;
    }
    laidOutLayout_ = layoutVersion_;
}

void EventSystem::RememberLayout() {
    laidOutCanvases_.clear();
    laidOutScales_.clear();
    engine().ForEachObjectOfType<Canvas>([this](Canvas* c) {
        laidOutCanvases_.push_back(c);
        if (c->isRootCanvas()) laidOutScales_.emplace_back(c, c->scaleFactor());
    });
    const Screen& screen = engine().Get<Screen>();
    laidOutScreen_[0] = screen.width();
    laidOutScreen_[1] = screen.height();
    laidOutHierarchy_ = engine().hierarchyVersion();
    laidOutHandlerRuns_ = handlerRuns_;
    laidOutLayout_ = layoutVersion_;
}

void EventSystem::MarkLayoutChanged(Engine& engine) {
    if (EventSystem* ui = engine.Find<EventSystem>()) ui->MarkLayoutChanged();
}

void EventSystem::MarkDrawnChanged(Engine& engine) {
    if (EventSystem* ui = engine.Find<EventSystem>()) ui->MarkDrawnChanged();
}

void LayoutWatch::Start(Component& owner, ILayoutWatched& controller) {
    Stop(controller);
    system_ = owner.engine().Find<EventSystem>();
    if (system_) system_->Watch(controller);
}

void LayoutWatch::Stop(ILayoutWatched& controller) {
    if (system_) system_->Unwatch(controller);
    system_ = nullptr;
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
