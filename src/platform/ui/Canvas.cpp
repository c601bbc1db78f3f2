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

struct LayerKey {
    int overlay;       // overlays above camera canvases
    size_t cameraRank; // then the place of their camera in the cameras' drawing order
    int sortingOrder;
    size_t sequence; // then scene order
    auto tie() const { return std::tie(overlay, cameraRank, sortingOrder, sequence); }
};

void Collect(Transform& t, bool isLayerRoot, Canvas::DrawLayer& layer, std::vector<Canvas*>& nested) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (!isLayerRoot) {
        if (auto* c = go.GetComponent<Canvas>()) {
            // A disabled canvas hides its subtree; one sorting on its own is a layer of its own.
            if (!c->enabled()) return;
            if (c->overrideSorting) {
                nested.push_back(c);
                return;
            }
        }
    }
    for (const auto& comp : go.components()) {
        if (auto* g = ComponentCast::To<Graphic>(comp.get()); g && g->isActiveAndEnabled()) layer.graphics.push_back(g);
    }
    for (Transform* child : t.children()) Collect(*child, false, layer, nested);
}

} // namespace

std::vector<Canvas::DrawLayer> Canvas::CollectDrawLayers(Engine& engine) {
    // A camera canvas draws right after its camera, so the cameras' own order comes before any
    // canvas's sortingOrder: a canvas of a later camera is drawn, and hit, above one of an earlier.
    const std::vector<Camera*> cameras = Camera::allCameras();
    std::vector<std::pair<LayerKey, DrawLayer>> layers;
    size_t sequence = 0;
    for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
        if (!c->isRootCanvas() || !c->isDrawing()) continue;
        Camera* cam = c->drawingCamera();
        const int overlay = cam ? 0 : 1;
        const size_t cameraRank =
            cam ? static_cast<size_t>(std::find(cameras.begin(), cameras.end(), cam) - cameras.begin()) : 0;
        std::vector<Canvas*> pending{c};
        while (!pending.empty()) {
            Canvas* layerCanvas = pending.front();
            pending.erase(pending.begin());
            DrawLayer layer{layerCanvas, cam, {}};
            std::vector<Canvas*> nested;
            Collect(layerCanvas->transform(), true, layer, nested);
            layers.push_back({{overlay, cameraRank, layerCanvas->sortingOrder, sequence++}, std::move(layer)});
            pending.insert(pending.end(), nested.begin(), nested.end());
        }
    }
    std::stable_sort(layers.begin(), layers.end(),
                     [](const auto& a, const auto& b) { return a.first.tie() < b.first.tie(); });
    std::vector<DrawLayer> out;
    out.reserve(layers.size());
    for (auto& l : layers) out.push_back(std::move(l.second));
    return out;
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

void Canvas::ForceUpdateCanvases(Engine& engine) {
    for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
        if (c->isRootCanvas()) LayoutNode(c->transform());
    }
}

void Canvas::Awake() {
    // Any scene with widgets gets the pointer dispatch and the layout pass.
    engine().Get<EventSystem>();
}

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
