#include "platform/kits/fps/Crosshair.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/FpsLayers.h"
#include "platform/kits/fps/PlayerController.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace platform {

Crosshair::Crosshair() : rayMask(FpsLayers::kShotMask), enemyMask(FpsLayers::kEnemyMask) {}

void Crosshair::Load(Fields& f) {
    f.Get("camera", camera_);
    f.GetAtLeast("range", range, 0);
    f.Get("rayMask", rayMask);
    f.Get("enemyMask", enemyMask);
    f.Get("assistedTargeting", assistedTargeting);
    f.GetAtLeast("assistedTargetingRadius", assistedTargetingRadius, 0);
    f.GetAtLeast("assistSpeed", assistSpeed, 0);
}

Camera* Crosshair::camera() const {
    if (Camera* c = camera_.get()) return c;
    if (Camera* c = Camera::main()) return c;
    return gameObject().GetComponentInChildren<Camera>();
}

Transform* Crosshair::trackedEnemy() const {
    GameObject* g = tracked_.get();
    return g ? &g->transform() : nullptr;
}

PlayerController* Crosshair::controller(const Camera& cam) const {
    return cam.gameObject().GetComponentInParent<PlayerController>();
}

void Crosshair::Track(Collider* enemy) {
    GameObject* next = enemy ? &enemy->gameObject() : nullptr;
    if (tracked_.get() == next) return;
    tracked_ = next;
    Transform* t = next ? &next->transform() : nullptr;
    for (ICrosshairListener* l : gameObject().GetComponentsInChildren<ICrosshairListener>())
        l->OnTrackedEnemyChanged(t);
    onTrackedEnemyChanged(t);
}

void Crosshair::Check() {
    assistTarget_.reset();
    const Camera* cam = camera();
    if (!cam) {
        Track(nullptr);
        return;
    }
    const Transform& view = cam->transform();
    RaycastHit hit;
    Collider* enemy = nullptr;
    if (Physics::Raycast(engine(), view.position(), view.forward(), hit, range, rayMask) && hit.collider &&
        ((enemyMask >> hit.collider->gameObject().layer()) & 1)) {
        enemy = hit.collider;
    }
    Track(enemy);
    if (!enemy && assistedTargeting) Assist(*cam);
}

void Crosshair::Assist(const Camera& cam) {
    const Transform& view = cam.transform();
    const Vector3 eye = view.position();
    const Vector3 forward = view.forward();
    Collider* best = nullptr;
    float bestOff = std::numeric_limits<float>::infinity();
    Physics::OverlapSphere(engine(), eye, range, inRange_, enemyMask);
    for (Collider* c : inRange_) {
        // The collider's point nearest to the line of sight, and how far off the line it is.
        const Vector3 centre = c->bounds().center();
        const float along = Vector3::Dot(centre - eye, forward);
        if (along <= 0) continue;
        const Vector3 point = c->ClosestPoint(eye + forward * along);
        const float t = Vector3::Dot(point - eye, forward);
        if (t <= 0 || t > range) continue;
        const float off = ((eye + forward * t) - point).magnitude();
        if (off > assistedTargetingRadius || off >= bestOff) continue;
        // Only what is in sight: the first thing a ray to its centre meets must be it.
        RaycastHit hit;
        if (!Physics::Raycast(engine(), eye, centre - eye, hit, range, rayMask | enemyMask) || hit.collider != c)
            continue;
        best = c;
        bestOff = off;
    }
    if (!best) return;
    assistTarget_ = best;
    PlayerController* body = controller(cam);
    if (!body) return;
    const Vector3 want = (best->bounds().center() - eye).normalized();
    const float yawNow = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
    const float yawWant = std::atan2(want.x, want.z) * Mathf::Rad2Deg;
    const float upNow = std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float upWant = std::asin(std::clamp(want.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float yaw = Mathf::DeltaAngle(yawNow, yawWant);
    float up = upWant - upNow;
    const float turn = std::sqrt(yaw * yaw + up * up);
    const float most = assistSpeed * engine().time().deltaTime;
    if (turn > most && turn > 0) {
        yaw *= most / turn;
        up *= most / turn;
    }
    body->Look(yaw, up);
}

void Crosshair::LateUpdate() { Check(); }

void Crosshair::OnDisable() {
    assistTarget_.reset();
    Track(nullptr);
}

} // namespace platform
