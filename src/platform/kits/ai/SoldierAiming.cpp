#include "platform/kits/ai/SoldierAiming.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/ai/SoldierParts.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Fields.h"

namespace platform {
namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
} // namespace

void SoldierAiming::Load(Fields& f) {
    f.Get("target", target);
    f.Get("targetTag", targetTag);
    f.Get("targetOffset", targetOffset);
    f.GetAbove("turnSpeed", turnSpeed, 0);
    f.Get("highQuality", highQuality);
    f.Get("highQualityTurnFactor", highQualityTurnFactor);
    f.GetAtLeast("trackingLag", trackingLag, 0);
    f.Get("leadTime", leadTime);
    f.GetAtLeast("highQualitySpread", highQualitySpread, 0);
}

GameObject* SoldierAiming::GetTarget() {
    if (!target && !targetTag.empty()) target = engine().FindWithTag(targetTag);
    return target.get();
}

Vector3 SoldierAiming::TargetPoint() const {
    const GameObject* t = target.get();
    return t ? t->transform().position() + targetOffset : aimPoint_;
}

float SoldierAiming::AimError() const {
    const Transform& body = SoldierParts::Root(gameObject()).transform();
    const Vector3 to = Flat(aimPoint_ - body.position());
    const Vector3 facing = Flat(body.forward());
    if (to.sqrMagnitude() < 1e-8f || facing.sqrMagnitude() < 1e-8f) return 0;
    return Vector3::Angle(facing, to);
}

void SoldierAiming::OnEnable() { hasAimPoint_ = false; }

void SoldierAiming::OnDisable() { HoldAgent(false); }

void SoldierAiming::HoldAgent(bool hold) {
    if (hold == holdingAgent_) return;
    NavMeshAgent* agent = SoldierParts::Root(gameObject()).GetComponent<NavMeshAgent>();
    if (!agent) return;
    holdingAgent_ = hold;
    if (hold) {
        agentTurned_ = agent->updateRotation;
        agent->updateRotation = false;
    } else {
        agent->updateRotation = agentTurned_;
    }
}

void SoldierAiming::Track(float dt) {
    if (!GetTarget()) {
        hasAimPoint_ = false;
        return;
    }
    const Vector3 now = TargetPoint();
    if (!hasAimPoint_) {
        aimPoint_ = now;
        lastTargetPoint_ = now;
        targetVelocity_ = Vector3::zero();
        hasAimPoint_ = true;
        return;
    }
    if (dt > 0) {
        // Smoothed over about a tenth of a second so that one odd frame does not throw the lead.
        const Vector3 measured = (now - lastTargetPoint_) / dt;
        const float k = 1 - std::exp(-dt / 0.1f);
        targetVelocity_ += (measured - targetVelocity_) * k;
    }
    lastTargetPoint_ = now;
    if (highQuality) {
        aimPoint_ = now + targetVelocity_ * leadTime;
    } else if (trackingLag <= 0) {
        aimPoint_ = now;
    } else {
        aimPoint_ += (now - aimPoint_) * (1 - std::exp(-dt / trackingLag));
    }
}

void SoldierAiming::Update() {
    const float dt = engine().time().deltaTime;
    Track(dt);
    HoldAgent(aiming_ && hasAimPoint_);
    if (!aiming_ || !hasAimPoint_) return;
    Transform& body = SoldierParts::Root(gameObject()).transform();
    const Vector3 to = Flat(aimPoint_ - body.position());
    if (to.sqrMagnitude() < 1e-6f) return;
    const Quaternion want = Quaternion::LookRotation(to.normalized());
    body.SetRotation(Quaternion::RotateTowards(body.rotation(), want, effectiveTurnSpeed() * dt));
}

} // namespace platform
