/*
 * Reads one body part's data, links the part to the ragdoll it belongs to and turns part kinds
 * into names. Load runs on the data first; Awake then fills in what the data left out and prepares
 * the colliders on the same object.
 */
#include "platform/kits/ragdoll/BodyCollider.h"

#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"

namespace platform {

void BodyCollider::Load(Fields& f) {
    f.GetEnum("bodyPart", bodyPart,
              {{"Head", BodyPart::Head},
               {"Chest", BodyPart::Chest},
               {"Hips", BodyPart::Hips},
               {"UpperArm", BodyPart::UpperArm},
               {"LowerArm", BodyPart::LowerArm},
               {"UpperLeg", BodyPart::UpperLeg},
               {"LowerLeg", BodyPart::LowerLeg}});
    f.GetEnum("side", side, {{"Center", BodySide::Center}, {"Left", BodySide::Left}, {"Right", BodySide::Right}});
    f.Get("damageMultiplier", damageMultiplier);
    f.Get("index", index);
    f.GetAtLeast("mass", mass, 0);
    f.Get("ragdollManager", ragdollManager);
}

void BodyCollider::Awake() {
    // A manager named in the data wins over the one above. RagdollManager::CollectParts makes the
    // same look-up, so the link is set whichever of the two runs first.
    if (!ragdollManager) ragdollManager = gameObject().GetComponentInParent<RagdollManager>();
    // A living soldier's hit boxes follow the animation and are only shot at: they need not stand
    // in the simulation until the ragdoll gives them bodies.
    for (Collider* c : gameObject().GetComponents<Collider>()) c->SetQueriesOnly(true);
}

// ParseBodyPart in RagdollManager.cpp matches against these names, so they must stay equal to the
// ones Load accepts.
const char* ToString(BodyPart part) {
    switch (part) {
    case BodyPart::Head:
        return "Head";
    case BodyPart::Chest:
        return "Chest";
    case BodyPart::Hips:
        return "Hips";
    case BodyPart::UpperArm:
        return "UpperArm";
    case BodyPart::LowerArm:
        return "LowerArm";
    case BodyPart::UpperLeg:
        return "UpperLeg";
    case BodyPart::LowerLeg:
        return "LowerLeg";
    }
    return "?";
}

} // namespace platform
