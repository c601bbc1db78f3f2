#pragma once

#include <string>

#include "platform/kits/fps/PlayerEventParts.h"
#include "platform/object/Component.h"

namespace platform {

// The player's event hub: the values, activities and attempts through which the pieces of the
// first-person character (damage, weapons, inventory, input) and the game talk to each other
// without knowing one another. It sits on the player's root object.
//
// Behaviour lives elsewhere: PlayerDamageHandler keeps `health` and starts `dead`; a weapon kit
// answers the attempts and runs the weapon activities. An attempt nobody answers fails.
//
// Data: "firstPerson" (bool, default true).
class PlayerEventHub : public Component {
public:
    // --- values
    Value<float> health{100};      // mirror of the damage handler's current health
    Value<bool> firstPerson{true}; // the view is first-person
    Value<int> currentWeaponAmmo;  // ammunition loaded in the wielded weapon

    // --- activities
    Activity dead;   // started by the damage handler when the player dies
    Activity attack; // firing the wielded weapon
    Activity reload; // reloading it
    Activity zoom;   // looking through its scope

    // --- attempts
    Attempt<> autoReload;                          // reload now if the weapon wants it
    Attempt<int /*itemType*/, int /*amount*/> addItem; // put items into the inventory
    Attempt<const std::string& /*weaponName*/> wieldWeapon;

    void Load(Fields& fields) override;
};

} // namespace platform
