#pragma once

#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class RagdollManager;
class SoldierAiming;

// Stands in for a soldier's animator: it poses the body parts of the model's ragdoll simply, each
// Update, from their resting pose: a slow sway when idle, a bob of the model and swinging legs
// when the soldier walks (from how fast its root moves), raised arms and a chest turned to the aim
// point while aiming (the weapon object, if given, looks at the aim point), and a kick of the
// chest at each shot. The game switches it off (disables it) when the soldier dies; a ragdoll
// takes the parts over, and the component leaves them alone from then on.
//
// It sits on the soldier's root; `animator` is the model object (the one with the ragdoll).
//
// Data: "animator" (object path; default: the object of the soldier's RagdollManager, else its
// own object), "weapon" (object path, optional), "swayAngle" (1.5 degrees), "swayRate" (0.4 Hz),
// "bobHeight" (0.04 m), "strideLength" (1.4 m a full step cycle), "legSwing" (25 degrees),
// "aimBlendTime" (0.2 s), "recoilAngle" (4 degrees), "recoilTime" (0.12 s).
class SoldierAnimation : public Component {
public:
    // --- data
    Ref<GameObject> animator;
    Ref<GameObject> weapon;
    float swayAngle = 1.5f;
    float swayRate = 0.4f;
    float bobHeight = 0.04f;
    float strideLength = 1.4f;
    float legSwing = 25;
    float aimBlendTime = 0.2f;
    float recoilAngle = 4;
    float recoilTime = 0.12f;

    // --- state
    // The soldier's ground speed as last measured (m/s).
    float speed() const { return speed_; }
    // 0 (arms down) to 1 (fully aiming).
    float aimBlend() const { return aimBlend_; }
    // A shot was fired: the chest kicks back.
    void OnFired() { recoil_ = 1; }

    void Load(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Posed {
        Ref<GameObject> part;
        Quaternion rest;
        Quaternion offset{0, 0, 0, 0}; // as last posed (none yet: no rotation is all zeros)
        Quaternion posed{0, 0, 0, 0};  // the local rotation that gave it
    };
    Posed* Find(int kind, int side);
    void Pose(Posed* part, Quaternion offset);

    std::vector<Posed> parts_; // with the kind and side of each in kinds_
    std::vector<std::pair<int, int>> kinds_;
    Ref<RagdollManager> ragdoll_;
    Ref<SoldierAiming> aiming_;
    Vector3 modelRest_;
    Quaternion weaponRest_;
    Vector3 lastRootPosition_;
    bool measured_ = false;
    float speed_ = 0;
    float phase_ = 0; // of the step cycle, 0..1
    float time_ = 0;
    float aimBlend_ = 0;
    float recoil_ = 0;
};

} // namespace platform
