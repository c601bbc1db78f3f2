#pragma once

#include "platform/object/Component.h"

namespace platform {

class Inventory;
class ItemDefinition;
class PlayerEventHub;
class WeaponHandler;

// The behaviour of one weapon on its object, a child of the player's camera that the
// WeaponHandler activates while the weapon is wielded. Derived classes (Shooter, MeleeAttack,
// GrenadeThrower) act while the hub's attack activity runs; the handler tells the wielded one
// when the activity starts and stops.
//
// Data: "item" (the kit item name; the handler sets it for the weapons it builds).
class Weapon : public Component {
public:
    const ItemDefinition* definition = nullptr;

    // The handler on the player (up the parents), its hub and its inventory.
    WeaponHandler* handler() const;
    PlayerEventHub* hub() const;
    Inventory* inventory() const;
    // Wielded, drawn and the player alive.
    bool isReady() const;
    // The view the weapon aims along (the player's camera; this object without one).
    Transform& aim() const;

    // The hub's attack activity started or stopped while this weapon is wielded.
    virtual void OnAttackStart() {}
    virtual void OnAttackStop() {}

    void Load(Fields& fields) override;
};

} // namespace platform
