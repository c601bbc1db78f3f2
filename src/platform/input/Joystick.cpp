#include "platform/input/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Joystick::Joystick() { trackOutside = true; }

void Joystick::Load(Fields& f) {
    TouchControl::Load(f);
    f.Get("horizontalAxis", horizontalAxis);
    f.Get("verticalAxis", verticalAxis);
    f.GetAtLeast("radius", radius, 0);
    f.GetAtLeast("deadZone", deadZone, 0);
    f.RequireBelow("deadZone", deadZone, 1);
    f.Get("knob", knob_);
    if (GameObject* k = knob_.get(); k && !k->GetComponent<RectTransform>())
        f.Fail("knob", "the knob needs a RectTransform");
}

void Joystick::Awake() {
    TouchControl::Awake();
    if (!knob_) {
        if (Transform* t = transform().Find("Knob")) knob_ = &t->gameObject();
    }
    if (RectTransform* k = knob()) knobRest_ = k->anchoredPosition();
}

RectTransform* Joystick::knob() const {
    GameObject* k = knob_.get();
    return k ? k->GetComponent<RectTransform>() : nullptr;
}

float Joystick::travel() const {
    if (radius > 0) return radius;
    const RectTransform* rt = rectTransform();
    if (!rt) return 1;
    const Rect r = rt->rect();
    return std::max(std::min(r.width, r.height) * 0.5f, 1e-3f);
}

Vector2 Joystick::value() const {
    if (!isLive() || !isTracking()) return {};
    const Vector2 v = offset_ / travel();
    const float length = v.magnitude();
    if (length <= deadZone) return {};
    if (deadZone <= 0) return v;
    return v * ((length - deadZone) / (1 - deadZone) / length);
}

void Joystick::Follow(Vector2 screen) {
    const RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenToLocal(screen, local)) return;
    Vector2 offset = local - rt->rect().center();
    const float most = travel();
    if (offset.magnitude() > most) offset = offset.normalized() * most;
    offset_ = offset;
    if (RectTransform* k = knob()) k->SetAnchoredPosition(knobRest_ + offset_);
}

void Joystick::OnPress(Vector2 screen) { Follow(screen); }

void Joystick::OnMove(Vector2 screen) { Follow(screen); }

void Joystick::OnRelease() {
    offset_ = {};
    if (RectTransform* k = knob()) k->SetAnchoredPosition(knobRest_);
}

} // namespace platform
