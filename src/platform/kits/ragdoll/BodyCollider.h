#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class RagdollManager;

// The kinds of body part a ragdoll is made of.
enum class BodyPart { Head, Chest, Hips, UpperArm, LowerArm, UpperLeg, LowerLeg };
// Which side a limb is on (Center for head, chest and hips).
enum class BodySide { Center, Left, Right };

// Marks the object of one body part of a ragdoll: what part it is, how much a hit on it counts,
// and its number in its ragdoll. The part's shape is the collider on the same object (a box,
// sphere or capsule collider), which is for queries only (see Collider) until the ragdoll gives
// the part a rigid body; its parent part is the nearest body collider above it.
//
// Data: "bodyPart" ("Head", "Chest", "Hips", "UpperArm", "LowerArm", "UpperLeg", "LowerLeg";
// default "Chest"), "side" ("Center", "Left", "Right"), "damageMultiplier" (1), "index" (-1: the
// ragdoll numbers its parts in hierarchy order after the given indices), "mass" (kg, 0: a share
// of the ragdoll's totalMass by part), "ragdollManager" (object path; default: the ragdoll
// manager above the part).
class BodyCollider : public Component {
public:
    BodyPart bodyPart = BodyPart::Chest;
    BodySide side = BodySide::Center;
    float damageMultiplier = 1;
    int index = -1;
    float mass = 0;
    Ref<RagdollManager> ragdollManager; // the ragdoll this part belongs to

    bool isHead() const { return bodyPart == BodyPart::Head; }
    RagdollManager* GetRagdollManager() const { return ragdollManager.get(); }

    void Load(Fields& fields) override;
    // Finds the ragdoll above the part when none was given.
    void Awake() override;
};

const char* ToString(BodyPart part);

} // namespace platform
