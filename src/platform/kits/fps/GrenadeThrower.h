#pragma once

#include "platform/kits/fps/Weapon.h"

namespace platform {

// A grenade in hand: each time the attack starts (at most roundsPerMinute a minute) with one
// loaded, it throws it. The thrown object is the handler's thrownGrenade, else the definition's
// projectile, instanced by the kit (not through the game's projectile hook) just in front of the
// camera: its Rigidbody gets throwForce along the aim (tilted up a little), its Grenade the
// definition's fuse, radius, damage and force and the handler's explosionDamage as its damage
// step. Then the magazine loses the grenade (which calls the inventory's empty-magazine rule: the
// next grenade is loaded from the reserve) and the handler's onGrenadeThrown is told.
//
// Starting the attack with nothing loaded pulls the trigger dry, as a gun does.
class GrenadeThrower : public Weapon {
public:
    int thrown() const { return thrown_; }

    void OnAttackStart() override;

private:
    void Throw();

    double nextThrowTime_ = 0;
    int thrown_ = 0;
};

} // namespace platform
