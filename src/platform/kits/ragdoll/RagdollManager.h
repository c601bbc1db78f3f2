#pragma once

#include <vector>

#include "platform/kits/CallbackList.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/physics/PhysicsHandle.h"

namespace platform {

class Rigidbody;

// The ragdoll of one body: its body colliders by index, a short hit reaction (the hit parts
// swing back a little and return), and the switch to a full ragdoll that falls under physics.
// It sits on the model object above the body parts.
//
// Hit reactions are laid over whatever poses the parts (an animation writing in Update): the
// manager adds its swing in LateUpdate and takes it off again before the next one.
//
// Data: "hitReactionTime" (0.3 s), "hitReactionAngle" (degrees of swing per unit of force, 12),
// "maxHitReactionAngle" (35), "totalMass" (kg shared by the parts without a mass of their own, 70),
// "drag" (0.05) and "angularDrag" (0.3) of the parts' rigid bodies, "mergedParts" (kinds of part
// that get no rigid body of their own but ride on their parent part's, e.g. ["Head", "LowerLeg"]:
// fewer bodies to simulate where a stiff neck or knee does not show; none by default),
// "jointIterations" (rounds of the physics solver its joints get a step, 4; 0: as many as the
// contacts), "settleTime" (seconds a body must lie still to settle, 0.5), "maxMoveTime" (seconds a body may
// keep moving before it is settled where it lies, 3; 0: as long as it moves), "freezeWhenSettled" (true: a
// settled body leaves the simulation altogether) and "touchesOtherRagdolls" (false: bodies lie through
// other bodies instead of piling up on them).
//
// The full ragdoll: each part with a collider gets a Rigidbody (its own, if it already has one),
// joined to its parent part's by a joint of the physics (hinges at elbows and knees, cone-twist
// joints elsewhere); a merged part's mass goes to the body it rides on. The solid colliders of the rest of the soldier
// (a capsule round its root) are switched off so that the body does not catch on them. The parts stay in their
// hierarchy, so the game still finds the soldier from a hit part. A body that has lain still for settleTime (no part
// moved a centimetre or turned two degrees) is put to sleep, and frozen: lying on its own limbs it
// would otherwise tremble under the physics for good. A limb caught between a joint limit and the
// ground may flap for good all the same; after maxMoveTime awake the body is settled as it lies. A
// push on one of its parts wakes it (and starts that time again).
class RagdollManager : public Component {
public:
    // --- data
    float hitReactionTime = 0.3f;
    float hitReactionAngle = 12;
    float maxHitReactionAngle = 35;
    float totalMass = 70;
    float drag = 0.05f;       // of each part's rigid body
    float angularDrag = 0.3f; // of each part's rigid body
    std::vector<BodyPart> mergedParts;
    int jointIterations = 4;
    float settleTime = 0.5f;
    float maxMoveTime = 3;
    bool freezeWhenSettled = true;
    bool touchesOtherRagdolls = false;

    // --- parts
    // The body colliders by index (holes are nullptr), known from Awake.
    const std::vector<Ref<BodyCollider>>& bodyColliders() const { return parts_; }
    BodyCollider* GetBodyCollider(int index) const;
    // The nearest body part above `part` in this ragdoll, or nullptr for the top one.
    BodyCollider* ParentPart(const BodyCollider& part) const;

    // --- reactions
    // A visible flinch of the parts at these indices (unknown indices are skipped), pushed along
    // `force`; their parent parts swing half as far. Nothing once the body is a ragdoll.
    void StartHitReaction(const std::vector<int>& parts, Vector3 force);
    bool isHitReacting() const { return !reactions_.empty(); }
    // The body goes limp and falls: every part gets a rigid body, `force` is applied as an
    // impulse on the parts at these indices and `overallForce` on every part. Runs once; the
    // onRagdoll callbacks (the soldier kit switches its animation and AI off there) run first.
    void StartRagdoll(const std::vector<int>& parts, Vector3 force, Vector3 overallForce = {});
    bool isRagdoll() const { return isRagdoll_; }
    // The parts' rigid bodies once the body is a ragdoll, parents first.
    const std::vector<Ref<Rigidbody>>& bodies() const { return bodies_; }
    CallbackList<> onRagdoll;

    void Load(Fields& fields) override;
    void Awake() override;
    void LateUpdate() override;

private:
    struct Reaction {
        Ref<GameObject> part;
        Vector3 axis; // in the part's parent space
        float angle;  // peak, degrees
        float elapsed = 0;
    };
    struct Applied {
        Ref<GameObject> part;
        Quaternion offset;  // in the parent's space
        Quaternion written; // the local rotation left with the offset in
    };

    void CollectParts();
    void AddReaction(BodyCollider& part, Vector3 force, float scale);
    void RemoveApplied();
    float Profile(float elapsed) const;
    float MassOf(const BodyCollider& part) const;
    // Whether the part rides on its parent part's body instead of having one.
    bool Rides(const BodyCollider& part) const;
    // The part whose body carries `part`: itself, or the nearest part above that does not ride.
    BodyCollider* Carrier(BodyCollider& part) const;
    Routine FollowBodies();

    std::vector<Ref<BodyCollider>> parts_;
    std::vector<Reaction> reactions_;
    std::vector<Applied> applied_;
    bool isRagdoll_ = false;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<JointId> joints_;
    // Where the awake parts were at the start of the current second of lying still.
    struct Rest {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Rest> rest_;
    float restElapsed_ = 0;
    float awakeElapsed_ = 0; // since the body last slept
    void SettleIfStill();
    void Settle(); // puts every part to sleep (and freezes them, if freezeWhenSettled)
    void Freeze();
};

} // namespace platform
