#include "platform/ui/RectTransform.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace platform {
namespace {

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

Affine2 LocalAffine(const Transform& t) {
    const auto* rt = t.gameObject().GetComponent<RectTransform>();
    const Vector2 pos = rt ? rt->localPositionInParent() : XY(t.localPosition());
    return Affine2::TRS(pos, t.localRotation(), XY(t.localScale()));
}

} // namespace

// --- helpers over the tree

Canvas* RectTransform::RootCanvasOf(const Transform& t) {
    Canvas* root = nullptr;
    for (const Transform* n = &t; n; n = n->parent()) {
        if (auto* c = n->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

Rect RectTransform::RectOf(const Transform& t) {
    if (const auto* rt = t.gameObject().GetComponent<RectTransform>()) return rt->rect();
    if (const auto* c = t.gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
    return {};
}

Affine2 RectTransform::NodeToCanvas(const Transform& t) {
    const Canvas* root = RootCanvasOf(t);
    const Transform* stop = root ? &root->transform() : nullptr;
    Affine2 m;
    for (const Transform* n = &t; n && n != stop; n = n->parent()) m = LocalAffine(*n) * m;
    return m;
}

// --- this widget

EventSystem* RectTransform::layoutClock() const {
    if (!clock_) clock_ = engine().Find<EventSystem>();
    return clock_;
}

RectTransform::Geometry RectTransform::ComputeGeometry() const {
    Geometry g;
    const auto* c = GetComponent<Canvas>();
    g.isRoot = c && c->isRootCanvas();
    Vector2 size;
    if (g.isRoot) {
        size = c->size();
    } else {
        const Transform* parent = transform().parent();
        const Rect pr = parent ? RectOf(*parent) : Rect{};
        size = Vector2::Scale(pr.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    }
    g.rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    return g;
}

const RectTransform::Geometry& RectTransform::geometry() const {
    const EventSystem* clock = layoutClock();
    if (!clock) {
        geometry_ = ComputeGeometry();
        geometryLayout_ = ~std::uint64_t{0};
        return geometry_;
    }
    const std::uint64_t layout = clock->layoutVersion();
    const std::uint64_t hierarchy = engine().hierarchyVersion();
    if (layout != geometryLayout_ || hierarchy != geometryHierarchy_) {
        geometry_ = ComputeGeometry();
        // Working it out changes no version; should it ever, the answer is not kept.
        if (clock->layoutVersion() == layout && engine().hierarchyVersion() == hierarchy) {
            geometryLayout_ = layout;
            geometryHierarchy_ = hierarchy;
        }
    }
    return geometry_;
}

void RectTransform::PlacementChanged() {
    if (EventSystem* clock = layoutClock()) clock->MarkLayoutChanged();
    geometryLayout_ = ~std::uint64_t{0};
}

Canvas* RectTransform::canvas() const {
    for (const Transform* n = &transform(); n; n = n->parent()) {
        if (auto* c = n->gameObject().GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const { return RootCanvasOf(transform()); }

Rect RectTransform::rect() const { return geometry().rect; }

Vector2 RectTransform::anchorReference() const {
    const Transform* parent = transform().parent();
    if (!parent) return {};
    const Rect pr = RectOf(*parent);
    const Vector2 refMin = pr.min() + Vector2::Scale(pr.size(), anchorMin_);
    const Vector2 refMax = pr.min() + Vector2::Scale(pr.size(), anchorMax_);
    return refMin + Vector2::Scale(refMax - refMin, pivot_);
}

void RectTransform::StartTracking() const {
    if (tracking_) return;
    tracking_ = true;
    written_ = XY(transform().localPosition());
}

Vector2 RectTransform::anchoredPosition() const {
    if (IsRootCanvas()) return anchoredPosition_;
    StartTracking();
    const Vector2 lp = XY(transform().localPosition());
    if (lp != written_) {
        // Someone moved the transform (a tween, SetParent keeping the world position): take it.
        anchoredPosition_ = lp - anchorReference();
        written_ = lp;
    }
    return anchoredPosition_;
}

void RectTransform::WriteTransform() {
    if (IsRootCanvas()) return;
    tracking_ = true;
    const Vector2 desired = anchorReference() + anchoredPosition_;
    const Vector3 lp = transform().localPosition();
    if (XY(lp) != desired) transform().SetLocalPosition({desired.x, desired.y, lp.z});
    written_ = desired;
}

void RectTransform::SyncTransform() {
    anchoredPosition();
    WriteTransform();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchoredPosition();
    if (anchorMin_ != v) {
        anchorMin_ = v;
        PlacementChanged();
    }
    WriteTransform();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchoredPosition();
    if (anchorMax_ != v) {
        anchorMax_ = v;
        PlacementChanged();
    }
    WriteTransform();
}
void RectTransform::SetPivot(Vector2 v) {
    anchoredPosition();
    if (pivot_ != v) {
        pivot_ = v;
        PlacementChanged();
    }
    WriteTransform();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    anchoredPosition();
    if (sizeDelta_ != v) {
        sizeDelta_ = v;
        PlacementChanged();
    }
    WriteTransform();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition();
    anchoredPosition_ = v;
    WriteTransform();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    if (offset != Vector2{}) PlacementChanged();
    WriteTransform();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    if (offset != Vector2{}) PlacementChanged();
    WriteTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Transform* parent = transform().parent();
    const Vector2 parentSize = parent ? RectOf(*parent).size() : Vector2{};
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal) {
        sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(sd);
}

Affine2 RectTransform::localToCanvas() const { return NodeToCanvas(transform()); }

std::array<Vector2, 4> RectTransform::canvasCorners() const {
    const Rect r = rect();
    const Affine2 m = localToCanvas();
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.yMin()})};
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    const Vector2 c = localToCanvas().Apply(local);
    const Canvas* root = rootCanvas();
    return root ? root->CanvasToScreen(c) : c;
}

Rect RectTransform::screenRect() const {
    const Canvas* root = rootCanvas();
    auto corners = canvasCorners();
    Vector2 lo = root ? root->CanvasToScreen(corners[0]) : corners[0];
    Vector2 hi = lo;
    for (Vector2 c : corners) {
        const Vector2 s = root ? root->CanvasToScreen(c) : c;
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    const Canvas* root = rootCanvas();
    if (!root) return false;
    Affine2 inverse;
    if (!localToCanvas().Invert(inverse)) return false;
    local = inverse.Apply(root->ScreenToCanvas(screen));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

void RectTransform::Awake() { StartTracking(); }

void RectTransform::Load(Fields& f) {
    StartTracking();
    f.Get("anchorMin", anchorMin_);
    f.Get("anchorMax", anchorMax_);
    f.Get("pivot", pivot_);
    f.Get("sizeDelta", sizeDelta_);
    f.Get("anchoredPosition", anchoredPosition_);
    PlacementChanged();
    WriteTransform();
}

} // namespace platform
