#include "platform/ui/Canvas.h"
#include "platform/object/ComponentCast.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace platform {

bool Canvas::isRootCanvas() const {
    for (const Transform* n = transform().parent(); n; n = n->parent()) {
        if (n->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() { return RectTransform::RootCanvasOf(transform()); }

float Canvas::scaleFactor() const {
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        return scaler->ComputeScaleFactor();
    }
    return scaleFactor_ > 0 ? scaleFactor_ : 1;
}

void Canvas::SetScaleFactor(float scale) {
    if (scale == scaleFactor_) return;
    scaleFactor_ = scale;
    EventSystem::MarkLayoutChanged(engine());
}

Vector2 Canvas::size() const {
    const Screen& screen = engine().Get<Screen>();
    const float s = scaleFactor();
    return {static_cast<float>(screen.width()) / s, static_cast<float>(screen.height()) / s};
}

Rect Canvas::rect() const {
    if (const auto* rt = GetComponent<RectTransform>()) return rt->rect();
    const Vector2 sz = size();
    return {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const { return (p - rect().min()) * scaleFactor(); }
Vector2 Canvas::ScreenToCanvas(Vector2 s) const { return s / scaleFactor() + rect().min(); }

Camera* Canvas::drawingCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    return worldCamera.get();
}

bool Canvas::isDrawing() const {
    if (!isActiveAndEnabled()) return false;
    if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) return worldCamera->isActiveAndEnabled();
    return true;
}

namespace {

// Walks a layer's tree: its graphics join `layers[index]`; a nested canvas sorting on its own
// becomes a new layer at the end (collected after the ones before it).
void Collect(Transform& t, bool isLayerRoot, std::vector<Canvas::DrawLayer>& layers, size_t index, size_t& used) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (!isLayerRoot) {
        if (auto* c = go.GetComponent<Canvas>()) {
            // A disabled canvas hides its subtree; one sorting on its own is a layer of its own.
            if (!c->enabled()) return;
            if (c->overrideSorting) {
                if (used == layers.size()) layers.emplace_back();
                Canvas::DrawLayer& nested = layers[used++];
                nested.canvas = c;
                nested.camera = layers[index].camera;
                nested.graphics.clear();
                return;
            }
        }
    }
    for (const auto& comp : go.components()) {
        if (auto* g = ComponentCast::To<Graphic>(comp.get()); g && g->isActiveAndEnabled())
            layers[index].graphics.push_back(g);
    }
    for (Transform* child : t.children()) Collect(*child, false, layers, index, used);
}

} // namespace

std::vector<Canvas::DrawLayer> Canvas::CollectDrawLayers(Engine& engine) {
    std::vector<DrawLayer> out;
    CollectDrawLayers(engine.FindObjectsOfType<Canvas>(), out);
    return out;
}

void Canvas::CollectDrawLayers(const std::vector<Canvas*>& canvases, std::vector<DrawLayer>& out) {
    size_t used = 0;
    for (Canvas* c : canvases) {
        if (!c->isRootCanvas() || !c->isDrawing()) continue;
        const size_t first = used;
        if (used == out.size()) out.emplace_back();
        DrawLayer& layer = out[used++];
        layer.canvas = c;
        layer.camera = c->drawingCamera();
        layer.graphics.clear();
        // Nested layers follow their canvas, in the order they are found.
        for (size_t i = first; i < used; ++i) Collect(out[i].canvas->transform(), true, out, i, used);
    }
    out.resize(used);

    // A camera canvas draws right after its camera, so the cameras' own order comes before any
    // canvas's sortingOrder: a canvas of a later camera is drawn, and hit, above one of an earlier.
    // Overlays draw above camera canvases; equal keys keep scene order (a stable insertion sort:
    // there are few layers, and it needs no buffer).
    std::vector<Camera*> cameras;
    if (std::any_of(out.begin(), out.end(), [](const DrawLayer& l) { return l.camera != nullptr; }))
        cameras = Camera::allCameras();
    auto key = [&](const DrawLayer& l) {
        const size_t cameraRank =
            l.camera ? static_cast<size_t>(std::find(cameras.begin(), cameras.end(), l.camera) - cameras.begin()) : 0;
        return std::tuple(l.camera ? 0 : 1, cameraRank, l.canvas->sortingOrder);
    };
    for (size_t i = 1; i < out.size(); ++i) {
        for (size_t j = i; j > 0 && key(out[j]) < key(out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    }
}

namespace {

void LayoutNode(Transform& t) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (auto* self = ComponentCast::To<ILayoutSelfController>(c); self && c->isActiveAndEnabled())
            self->ApplySelfLayout();
    }
    if (auto* rt = go.GetComponent<RectTransform>()) rt->SyncTransform();
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (auto* group = ComponentCast::To<ILayoutGroup>(c); group && c->isActiveAndEnabled())
            group->ApplyChildLayout();
    }
    for (size_t i = 0; i < t.children().size(); ++i) LayoutNode(*t.children()[i]);
}

} // namespace

void Canvas::ForceUpdateCanvases(Engine& engine) { UpdateCanvases(engine.FindObjectsOfType<Canvas>()); }

void Canvas::UpdateCanvases(const std::vector<Canvas*>& canvases) {
    for (Canvas* c : canvases) {
        if (c->isRootCanvas()) LayoutNode(c->transform());
    }
}

void Canvas::Awake() {
    // Any scene with widgets gets the pointer dispatch and the layout pass.
    engine().Get<EventSystem>();
}

void Canvas::OnEnable() { EventSystem::MarkDrawnChanged(engine()); }

void Canvas::OnDisable() { EventSystem::MarkDrawnChanged(engine()); }

void Canvas::Load(Fields& f) {
    f.GetEnum(
        "renderMode", renderMode,
        {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}, {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}});
    f.Get("worldCamera", worldCamera);
    f.Get("sortingOrder", sortingOrder);
    f.Get("overrideSorting", overrideSorting);
    f.Get("planeDistance", planeDistance);
    f.Get("scaleFactor", scaleFactor_);
}

} // namespace platform
