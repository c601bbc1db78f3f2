#include "platform/kits/fps/Zoom.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/ItemDefinition.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

void Zoom::Load(Fields& f) {
    f.GetAtLeast("zoomTime", zoomTime, 0);
    f.Get("hideWeaponWhileZoomed", hideWeaponWhileZoomed);
}

void Zoom::Awake() {
    camera_ = GetComponent<Camera>();
    if (Camera* c = camera_.get()) baseFieldOfView_ = c->fieldOfView;
    lastTarget_ = baseFieldOfView_;
}

PlayerEventHub* Zoom::hub() const { return gameObject().GetComponentInParent<PlayerEventHub>(); }

WeaponHandler* Zoom::handler() const { return gameObject().GetComponentInParent<WeaponHandler>(); }

bool Zoom::isZoomed() const {
    const PlayerEventHub* h = hub();
    return h && h->zoom.isActive();
}

float Zoom::targetFieldOfView() const {
    if (!isZoomed()) return baseFieldOfView_;
    const WeaponHandler* w = handler();
    const ItemDefinition* weapon = w ? w->currentWeapon() : nullptr;
    return weapon && weapon->hasScope() ? weapon->zoomFieldOfView : baseFieldOfView_;
}

float Zoom::lookScale() const {
    const Camera* c = camera_.get();
    if (!c || baseFieldOfView_ <= 0) return 1;
    return std::clamp(c->fieldOfView / baseFieldOfView_, 0.0f, 1.0f);
}

void Zoom::SetBaseFieldOfView(float degrees) {
    if (!camera_) camera_ = GetComponent<Camera>();
    baseFieldOfView_ = degrees;
    if (isZoomed()) return;
    lastTarget_ = degrees;
    if (Camera* c = camera_.get()) c->fieldOfView = degrees;
}

void Zoom::ShowWeapon(bool shown) {
    GameObject* target = nullptr;
    if (!shown) {
        const WeaponHandler* w = handler();
        target = w ? w->currentWeaponObject() : nullptr;
    }
    if (hidden_.get() == target) return;
    if (GameObject* old = hidden_.get()) {
        for (MeshRenderer* r : old->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(true);
    }
    hidden_ = target;
    if (target) {
        for (MeshRenderer* r : target->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
    }
}

void Zoom::LateUpdate() {
    Camera* c = camera_.get();
    if (!c) {
        camera_ = GetComponent<Camera>();
        return;
    }
    const float target = targetFieldOfView();
    if (target != lastTarget_) {
        // A new target: the whole way there takes zoomTime.
        lastTarget_ = target;
        span_ = std::fabs(c->fieldOfView - target);
    }
    if (c->fieldOfView != target) {
        const float step = zoomTime > 0 ? span_ / zoomTime * engine().time().deltaTime : span_;
        c->fieldOfView = Mathf::MoveTowards(c->fieldOfView, target, std::max(step, 1e-4f));
    }
    ShowWeapon(!(hideWeaponWhileZoomed && isZoomed()));
}

void Zoom::OnDisable() {
    ShowWeapon(true);
    if (Camera* c = camera_.get()) c->fieldOfView = baseFieldOfView_;
}

} // namespace platform
