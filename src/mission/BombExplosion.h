#pragma once

#include "mission/ExplosionSequence.h"

namespace game {

// An explosive barrel's explosion: soldiers within Radius take 100, the player 7 and a camera
// shake of 0.3; then the explosion sound, and the barrel is destroyed at the end of the frame.
class BombExplosion : public ExplosionSequence {
public:
    static constexpr float kPlayerDamage = 7;
    static constexpr float kPlayerShake = 0.3f;

    // Blows the barrel up (once; a second fuse burning out in the same frame does nothing).
    void DoBoom();

protected:
    void DamagePlayer(platform::GameObject& playerRoot) override;
};

} // namespace game
