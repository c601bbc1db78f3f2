#pragma once

#include "platform/kits/fps/Weapon.h"

namespace platform {

// A melee weapon: each time the attack starts (at most roundsPerMinute a minute) it swings, a
// ray of meleeRange metres from the camera along the aim on the handler's shotMask. What the
// swing strikes is told to the handler's onMeleeHit; when the definition has a projectile, one
// is spawned through the handler just short of the struck point, aimed at it, so the game's
// bullet resolves the blow like a shot. A swing that strikes nothing spawns nothing.
class MeleeAttack : public Weapon {
public:
    int swings() const { return swings_; }
    int strikes() const { return strikes_; }

    void OnAttackStart() override;
    void Update() override;

private:
    void TrySwing();

    double nextSwingTime_ = 0;
    bool swungThisAttack_ = false;
    int swings_ = 0;
    int strikes_ = 0;
};

} // namespace platform
