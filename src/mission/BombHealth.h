#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class MeshRenderer;
}

namespace game {

class BombExplosion;

// Counts the hits an explosive barrel takes from the player's shots. Once its health is used up
// each further hit lights a fuse (0.8 s after a hit of more than 4, else 0.2 s) that blows the
// barrel up through its BombExplosion; the first explosion destroys the barrel and the fuses
// still burning with it. Hits flash the barrel and push it when it has a rigid body.
//
// Data: "maxHealth" (4), "isAddForce" (true).
class BombHealth : public platform::Component {
public:
    static constexpr int kLongFuseDamage = 4; // hits above this burn the long fuse
    static constexpr float kLongFuse = 0.8f;
    static constexpr float kShortFuse = 0.2f;

    platform::Ref<BombExplosion> _bombExplosion;      // on the same object
    int maxHealth = 4;                                // health left; counts down
    platform::Ref<platform::MeshRenderer> meshRender; // the barrel's drum
    bool isBling = false;                             // it has been hit
    bool isAddBlingBum = false;
    bool isAddForce = true; // hits push the barrel
    float middleNum = 255;  // colour channel of the hit flash

    // A bullet hit the barrel with `force` (along the shot) and `damage`.
    void Damage(platform::Vector3 force, int damage);

    void Load(platform::Fields& fields) override;
    void Awake() override; // finds the explosion and the renderer on its object
};

} // namespace game
