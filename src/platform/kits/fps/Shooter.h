#pragma once

#include "platform/kits/fps/Weapon.h"
#include "platform/math/Quaternion.h"

namespace platform {

// A gun: fires its definition's projectiles along the camera while the attack lasts, at most
// roundsPerMinute a minute (an automatic weapon for as long as the attack lasts, any other one
// shot each time the attack starts), each shot taking one unit from the magazine.
//
// A shot spawns pelletsPerShot projectiles at the camera through the handler (the game's hook,
// which gets the unspread aim), then turns each projectile by a random spread of at most
// hipSpread degrees (zoomedSpread while zoomed) from the aim — after the hook returned, so a
// projectile resolves its hit at the end of the frame. Projectiles carrying a Projectile have
// their damage scaled by damageFactor. Then the magazine loses one unit, the view kicks by
// `recoil` degrees, a shell is ejected and the handler's onWeaponFired is told.
//
// An attack that starts with an empty magazine pulls the trigger dry once: one unit is removed
// from the empty magazine, which calls the inventory's empty-magazine rule (a reload).
class Shooter : public Weapon {
public:
    // Shots fired since the weapon was built.
    int shotsFired() const { return shotsFired_; }
    // The spread of the next shot, in degrees.
    float currentSpread() const;
    // A random rotation at most `spreadDegrees` from `aim`, from the engine's random source.
    Quaternion Spread(Quaternion aim, float spreadDegrees) const;

    void OnAttackStart() override;
    void Update() override;

private:
    void TryFire();
    void Fire();

    double nextShotTime_ = 0;
    int shotsThisAttack_ = 0;
    bool dryFired_ = false;
    int shotsFired_ = 0;
};

} // namespace platform
