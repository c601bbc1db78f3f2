#pragma once

#include "platform/kits/CallbackList.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Routine.h"

namespace platform {

// The kit's own bullet (used when no game hook spawns projectiles). Each time it is enabled it
// waits for the end of the frame, so a spread applied after it was spawned counts, then casts
// one ray of `range` metres along its forward on layerMask. On a hit it moves to the struck
// point, damages a PlayerDamageHandler on the struck object's root, pushes a rigid body there
// with `force` and tells onHit. It destroys itself `lifetime` seconds after it was enabled.
//
// Data: "damage" (10), "range" (100), "force" (2), "lifetime" (0.5), "layerMask"
// (FpsLayers::kShotMask).
class Projectile : public Component {
public:
    // --- data
    float damage = 10;
    float range = 100;
    float force = 2; // impulse, N·s
    float lifetime = 0.5f;
    int layerMask;

    // --- state
    bool resolved() const { return resolved_; }
    bool hasHit() const { return hasHit_; }
    const RaycastHit& lastHit() const { return hit_; }

    CallbackList<const RaycastHit&> onHit;

    Projectile();
    void Load(Fields& fields) override;
    void OnEnable() override;

private:
    Routine Resolve();

    bool resolved_ = false;
    bool hasHit_ = false;
    RaycastHit hit_;
};

} // namespace platform
