#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& contentRect, Rect& viewRect) const {
    const RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v) return false;
    Affine2 toView;
    if (!v->localToCanvas().Invert(toView)) return false;
    const Affine2 m = toView * c->localToCanvas();
    const Rect r = c->rect();
    const Vector2 corners[4] = {m.Apply(r.min()), m.Apply(r.max()), m.Apply({r.xMin(), r.yMax()}),
                                m.Apply({r.xMax(), r.yMin()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (Vector2 p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    contentRect = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    viewRect = v->rect();
    return true;
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
    RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v || (viewDelta.x == 0 && viewDelta.y == 0)) return;
    // From the viewport's units to those of the content's parent.
    Affine2 parentInverse;
    const Transform* parent = c->transform().parent();
    const Affine2 parentToCanvas = parent ? RectTransform::NodeToCanvas(*parent) : Affine2{};
    if (!parentToCanvas.Invert(parentInverse)) return;
    const Vector2 d = parentInverse.ApplyVector(v->localToCanvas().ApplyVector(viewDelta));
    c->SetAnchoredPosition(c->anchoredPosition() + d);
}

void ScrollRect::Clamp() {
    if (movementType == MovementType::Unrestricted) return;
    Rect cr, vr;
    if (!Bounds(cr, vr)) return;
    Vector2 offset;
    if (cr.width <= vr.width) {
        offset.x = vr.xMin() - cr.xMin();
    } else if (cr.xMin() > vr.xMin()) {
        offset.x = vr.xMin() - cr.xMin();
    } else if (cr.xMax() < vr.xMax()) {
        offset.x = vr.xMax() - cr.xMax();
    }
    if (cr.height <= vr.height) {
        offset.y = vr.yMax() - cr.yMax();
    } else if (cr.yMax() < vr.yMax()) {
        offset.y = vr.yMax() - cr.yMax();
    } else if (cr.yMin() > vr.yMin()) {
        offset.y = vr.yMin() - cr.yMin();
    }
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    if (std::fabs(offset.x) > 1e-4f || std::fabs(offset.y) > 1e-4f) MoveContent(offset);
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect cr, vr;
    if (!Bounds(cr, vr)) return {};
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize) return 0.0f;
        return Mathf::Clamp01((vMin - cMin) / (cSize - vSize));
    };
    return {axis(cr.xMin(), cr.width, vr.xMin(), vr.width), axis(cr.yMin(), cr.height, vr.yMin(), vr.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    Rect cr, vr;
    if (!Bounds(cr, vr)) return;
    Vector2 offset;
    if (cr.width > vr.width) offset.x = (vr.xMin() - Mathf::Clamp01(n.x) * (cr.width - vr.width)) - cr.xMin();
    if (cr.height > vr.height) offset.y = (vr.yMin() - Mathf::Clamp01(n.y) * (cr.height - vr.height)) - cr.yMin();
    MoveContent(offset);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(PointerEventData& e) {
    const RectTransform* v = View();
    Vector2 now, before;
    if (!v || !v->ScreenToLocal(e.position, now) || !v->ScreenToLocal(e.position - e.delta, before)) return;
    Vector2 d = now - before;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    MoveContent(d);
    Clamp();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() { Clamp(); }

void ScrollRect::Load(Fields& f) {
    f.Get("content", content);
    f.Get("viewport", viewport);
    f.Get("horizontal", horizontal);
    f.Get("vertical", vertical);
    f.GetEnum("movementType", movementType,
              {{"Unrestricted", MovementType::Unrestricted},
               {"Elastic", MovementType::Elastic},
               {"Clamped", MovementType::Clamped}});
}

} // namespace platform
