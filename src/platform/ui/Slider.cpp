#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

float Slider::Clamp(float v) const {
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float c = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) c = std::round(c);
    return c;
}

float Slider::normalizedValue() const {
    if (std::fabs(maxValue_ - minValue_) < 1e-9f) return 0;
    return Mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

float Slider::ValueFromNormalized(float n) const {
    return Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(n));
}

void Slider::Set(float v, bool notify) {
    const float c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        if (Reversed()) {
            setAxis(lo, 1 - n);
        } else {
            setAxis(hi, n);
        }
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        const float at = Reversed() ? 1 - n : n;
        setAxis(lo, at);
        setAxis(hi, at);
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

const RectTransform* Slider::Track() const {
    auto parentRect = [](const RectTransform* rt) -> const RectTransform* {
        if (!rt || !rt->transform().parent()) return nullptr;
        return rt->transform().parent()->gameObject().GetComponent<RectTransform>();
    };
    if (const RectTransform* t = parentRect(handleRect.get())) return t;
    if (const RectTransform* t = parentRect(fillRect.get())) return t;
    return GetComponent<RectTransform>();
}

void Slider::UpdateDrag(Vector2 screenPoint) {
    const RectTransform* track = Track();
    Vector2 local;
    if (!track || !track->ScreenToLocal(screenPoint, local)) return;
    const Rect r = track->rect();
    local -= offset_;
    const float along =
        Horizontal() ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    const float n = Mathf::Clamp01(along);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

Vector2 Slider::ScreenPointOfValue(float v) const {
    const RectTransform* track = Track();
    if (!track) return {};
    const Rect r = track->rect();
    float n = 0;
    if (std::fabs(maxValue_ - minValue_) > 1e-9f) n = Mathf::Clamp01((Clamp(v) - minValue_) / (maxValue_ - minValue_));
    if (Reversed()) n = 1 - n;
    const Vector2 local =
        Horizontal() ? Vector2{r.x + n * r.width, r.center().y} : Vector2{r.center().x, r.y + n * r.height};
    return track->LocalToScreen(local);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    offset_ = {};
    const RectTransform* handle = handleRect.get();
    const RectTransform* track = Track();
    Vector2 inHandle, inTrack;
    if (handle && handle->isActiveAndEnabled() && handle->ContainsScreenPoint(e.position) && track &&
        track->ScreenToLocal(e.position, inTrack) && handle->ScreenToLocal(e.position, inHandle)) {
        // Keep the grip: the offset from the handle's centre, seen in the track.
        Vector2 centre;
        track->ScreenToLocal(handle->LocalToScreen(handle->rect().center()), centre);
        offset_ = inTrack - centre;
    } else {
        UpdateDrag(e.position);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    UpdateDrag(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
    UpdateVisuals();
}

void Slider::Load(Fields& f) {
    Selectable::Load(f);
    f.Get("minValue", minValue_);
    f.Get("maxValue", maxValue_);
    f.Get("wholeNumbers", wholeNumbers_);
    f.Get("value", value_);
    f.GetEnum("direction", direction_,
              {{"LeftToRight", Direction::LeftToRight},
               {"RightToLeft", Direction::RightToLeft},
               {"BottomToTop", Direction::BottomToTop},
               {"TopToBottom", Direction::TopToBottom}});
    f.Get("fillRect", fillRect);
    f.Get("handleRect", handleRect);
    value_ = Clamp(value_);
}

} // namespace platform
