#pragma once

#include "platform/object/Component.h"

namespace game {

// An impact effect taken from the pool: it goes back there a while after it was placed.
//
// Data: "hitParticleDuration" (5.5 s).
class ShootEffectScript : public platform::Component {
public:
    float hitParticleDuration = 5.5f;

    // Returns the effect to the pool after `seconds` (0: after hitParticleDuration, which also
    // becomes the new duration otherwise).
    void DesSpawn(float seconds);

    void Load(platform::Fields& fields) override;

private:
    void ReturnToPool(unsigned use);

    unsigned uses_ = 0; // uses of this pooled effect so far
};

} // namespace game
