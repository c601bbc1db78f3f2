#pragma once

#include "platform/kits/CallbackList.h"
#include "platform/object/Component.h"

namespace platform {

// A soldier's health. Damage goes to the shield first, then to health; at 0 health or less the
// soldier shuts down: its behaviour, aiming and gun stop and its navigation agent is switched off
// (the components are disabled), and the onDeath callbacks run. Death is final: later damage and
// a new health value change nothing about it.
//
// Data: "health" (100), "shield" (0).
class SoldierHealth : public Component {
public:
    // --- data
    float health = 100;
    float shield = 0;

    // --- damage
    // Takes `damage` (not above 0 or not finite: ignored; nothing once dead).
    void Damage(float damage);
    bool isDead() const { return isDead_; }
    // Shuts the soldier down now, whatever its health.
    void Die();

    CallbackList<float /*damage*/> onDamaged;
    CallbackList<> onDeath;

    void Load(Fields& fields) override;

private:
    bool isDead_ = false;
};

} // namespace platform
