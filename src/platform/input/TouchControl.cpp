#include "platform/input/TouchControl.h"

#include "platform/engine/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/object/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void TouchControl::Load(Fields& f) {
    f.Get("controlName", controlName);
    f.Get("trackOutside", trackOutside);
    f.Get("activated", activated_);
}

void TouchControl::Awake() {
    if (controlName.empty()) controlName = gameObject().name();
    engine().Get<TouchControls>().Register(*this);
    registered_ = true;
}

void TouchControl::OnDestroy() {
    if (!registered_) return;
    if (TouchControls* controls = engine().Find<TouchControls>()) controls->Unregister(*this);
    registered_ = false;
}

void TouchControl::OnDisable() { Release(); }

RectTransform* TouchControl::rectTransform() const { return GetComponent<RectTransform>(); }

void TouchControl::SetActivated(bool activated) {
    activated_ = activated;
    if (!activated) Release();
}

void TouchControl::Release() {
    if (!finger_) return;
    finger_.reset();
    OnRelease();
}

void TouchControl::OnPointerDown(PointerEventData& e) {
    if (!isLive() || finger_) return;
    finger_ = e.pointerId;
    OnPress(e.position);
}

void TouchControl::Follow(const PointerEventData& e) {
    if (finger_ && *finger_ == e.pointerId && isLive()) OnMove(e.position);
}

void TouchControl::OnBeginDrag(PointerEventData& e) { Follow(e); }

void TouchControl::OnDrag(PointerEventData& e) { Follow(e); }

void TouchControl::OnEndDrag(PointerEventData& e) { Follow(e); }

void TouchControl::OnPointerUp(PointerEventData& e) {
    if (!finger_ || *finger_ != e.pointerId) return;
    Follow(e);
    Release();
}

void TouchControl::OnPointerExit(PointerEventData& e) {
    if (trackOutside || !finger_ || *finger_ != e.pointerId) return;
    Release();
}

} // namespace platform
