#include "platform/kits/ai/SoldierAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierParts.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"

namespace platform {
namespace {

// A turn that swings `limb` toward `toward` by the degrees given: the axis and its sign depend
// only on the two directions, which are fixed, so they are worked out once.
class Swing {
public:
    Swing(Vector3 limb, Vector3 toward) : axis_(Vector3::Cross(limb, toward).normalized()) {
        if (Vector3::Dot(Quaternion::AngleAxis(1, axis_) * limb, toward) < Vector3::Dot(limb, toward)) sign_ = -1;
    }
    Quaternion operator()(float degrees) const { return Quaternion::AngleAxis(sign_ * degrees, axis_); }

private:
    Vector3 axis_;
    float sign_ = 1;
};

constexpr Vector3 kUp{0, 1, 0};
constexpr Vector3 kDown{0, -1, 0};
constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kBack{0, 0, -1};

const Swing kSwingBack(kUp, kBack);         // the chest's kick at a shot
const Swing kSwingForward(kDown, kForward); // arms raised, legs stepping
const Swing kSwingKnee(kDown, kBack);       // the knee bending

} // namespace

void SoldierAnimation::Load(Fields& f) {
    f.Get("animator", animator);
    f.Get("weapon", weapon);
    f.Get("swayAngle", swayAngle);
    f.Get("swayRate", swayRate);
    f.Get("bobHeight", bobHeight);
    f.GetAbove("strideLength", strideLength, 0);
    f.Get("legSwing", legSwing);
    f.GetAbove("aimBlendTime", aimBlendTime, 0);
    f.Get("recoilAngle", recoilAngle);
    f.GetAbove("recoilTime", recoilTime, 0);
}

void SoldierAnimation::Awake() {
    if (!animator) {
        RagdollManager* r = SoldierParts::Find<RagdollManager>(gameObject());
        animator = r ? &r->gameObject() : &gameObject();
    }
    GameObject* model = animator.get();
    ragdoll_ = model->GetComponentInChildren<RagdollManager>(true);
    aiming_ = SoldierParts::Find<SoldierAiming>(gameObject());
    modelRest_ = model->transform().localPosition();
    if (GameObject* w = weapon.get()) weaponRest_ = w->transform().localRotation();
    for (BodyCollider* part : model->GetComponentsInChildren<BodyCollider>(true)) {
        parts_.push_back({&part->gameObject(), part->transform().localRotation()});
        kinds_.emplace_back(static_cast<int>(part->bodyPart), static_cast<int>(part->side));
    }
}

void SoldierAnimation::OnEnable() { measured_ = false; }

SoldierAnimation::Posed* SoldierAnimation::Find(int kind, int side) {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (kinds_[i].first == kind && kinds_[i].second == side && parts_[i].part) return &parts_[i];
    }
    return nullptr;
}

void SoldierAnimation::Pose(Posed* part, Quaternion offset) {
    if (!part) return;
    Transform& t = part->part->transform();
    // A part already there is left alone, so that it and the hit boxes below it are not re-read.
    if (offset == part->offset && t.localRotation() == part->posed) return;
    t.SetLocalRotation(offset * part->rest);
    part->offset = offset;
    part->posed = t.localRotation();
}

void SoldierAnimation::Update() {
    if (ragdoll_ && ragdoll_->isRagdoll()) return;
    GameObject* model = animator.get();
    if (!model) return;
    const float dt = engine().time().deltaTime;
    if (dt <= 0) return;
    time_ += dt;

    // How fast the soldier goes over the ground.
    GameObject& root = SoldierParts::Root(gameObject());
    const Vector3 at = root.transform().position();
    if (measured_) {
        const Vector3 d = at - lastRootPosition_;
        const float measured = std::sqrt(d.x * d.x + d.z * d.z) / dt;
        speed_ += (measured - speed_) * (1 - std::exp(-dt / 0.1f));
    }
    lastRootPosition_ = at;
    measured_ = true;
    phase_ = std::fmod(phase_ + speed_ / strideLength * dt, 1.0f);
    const float walk = Mathf::Clamp01(speed_ / 1.5f);
    const float step = std::sin(2 * Mathf::PI * phase_);

    SoldierAiming* aiming = aiming_.get();
    const bool aimingNow = aiming && aiming->isAiming() && aiming->hasAimPoint();
    aimBlend_ = Mathf::MoveTowards(aimBlend_, aimingNow ? 1.0f : 0.0f, dt / aimBlendTime);
    recoil_ = std::max(0.0f, recoil_ - dt / recoilTime);

    // The model bobs as it walks (unless it is the root, which the navigation agent moves).
    if (model != &root) {
        const Vector3 bob = modelRest_ + kUp * (bobHeight * walk * std::fabs(step));
        // Standing, it stays where it is: the whole model would be re-read for nothing.
        if (bob != model->transform().localPosition()) model->transform().SetLocalPosition(bob);
    }

    // Chest: idle sway, turned up or down toward the aim point, kicked back by a shot.
    const float sway = swayAngle * std::sin(2 * Mathf::PI * swayRate * time_) * (1 - walk);
    Quaternion chest = Quaternion::AngleAxis(sway, kUp);
    if (aimingNow && aimBlend_ > 0) {
        const Vector3 to = root.transform().InverseTransformDirection(aiming->AimPoint() - at - kUp * 1.4f);
        const float horizontal = std::sqrt(to.x * to.x + to.z * to.z);
        if (horizontal > 1e-3f) {
            const Quaternion pitch = Quaternion::LookRotation(Vector3{0, to.y, horizontal}.normalized());
            chest = chest * Quaternion::Slerp(Quaternion::identity(), pitch, aimBlend_ * 0.5f);
        }
    }
    chest = chest * kSwingBack(recoilAngle * recoil_);
    Pose(Find(static_cast<int>(BodyPart::Chest), static_cast<int>(BodySide::Center)), chest);

    // Arms come up to hold the weapon forward.
    for (BodySide side : {BodySide::Left, BodySide::Right}) {
        Pose(Find(static_cast<int>(BodyPart::UpperArm), static_cast<int>(side)), kSwingForward(75 * aimBlend_));
        Pose(Find(static_cast<int>(BodyPart::LowerArm), static_cast<int>(side)), kSwingForward(10 * aimBlend_));
    }
    // Legs swing in turn; the knee bends on the way forward.
    for (BodySide side : {BodySide::Left, BodySide::Right}) {
        const float s = side == BodySide::Left ? step : -step;
        Pose(Find(static_cast<int>(BodyPart::UpperLeg), static_cast<int>(side)), kSwingForward(legSwing * walk * s));
        Pose(Find(static_cast<int>(BodyPart::LowerLeg), static_cast<int>(side)),
             kSwingKnee(legSwing * 1.2f * walk * std::max(0.0f, s)));
    }

    if (GameObject* w = weapon.get()) {
        Transform& wt = w->transform();
        if (!(weaponRest_.normalized() == wt.localRotation())) wt.SetLocalRotation(weaponRest_);
        if (aimingNow && aimBlend_ > 0) {
            const Vector3 to = aiming->AimPoint() - wt.position();
            if (to.sqrMagnitude() > 1e-6f) {
                wt.SetRotation(Quaternion::Slerp(wt.rotation(), Quaternion::LookRotation(to.normalized()), aimBlend_));
            }
        }
    }
}

} // namespace platform
