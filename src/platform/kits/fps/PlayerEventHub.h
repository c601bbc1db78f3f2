#pragma once

#include <string>

#include "platform/kits/fps/PlayerEventParts.h"
#include "platform/object/Component.h"

namespace platform {

class ItemDefinition;

// The player's event hub: the values, activities and attempts through which the pieces of the
// first-person character (damage, weapons, inventory, input) and the game talk to each other
// without knowing one another. It sits on the player's root object.
//
// Behaviour lives elsewhere: PlayerDamageHandler keeps `health` and starts `dead`; the
// Inventory answers `addItem`; the WeaponHandler answers `wieldByName` and `autoReload`, runs
// the weapon activities and keeps the current weapon's values. An attempt nobody answers fails.
//
// Data: "firstPerson" (bool, default true).
class PlayerEventHub : public Component {
public:
    // --- values
    Value<bool> firstPerson{true};        // the view is first-person
    Value<float> health{100};             // mirror of the damage handler's current health
    Value<std::string> currentWeaponName; // display name of the wielded weapon ("" for none)
    Value<int> currentWeaponAmmoCount;    // ammunition loaded in the wielded weapon
    Value<int> currentWeaponClipCount;    // reserve of the wielded weapon's ammunition

    // --- activities
    Activity dead;   // started by the damage handler when the player dies
    Activity attack; // firing (or swinging, or throwing) the wielded weapon
    Activity reload; // reloading it
    Activity zoom;   // looking through its scope

    // --- attempts
    Attempt<> autoReload;                                            // reload now if the weapon can
    Attempt<const ItemDefinition* /*type*/, int /*amount*/> addItem; // put items into the inventory
    Attempt<const std::string& /*weapon name*/> wieldByName;         // wield an owned weapon

    // The same attempts as calls.
    bool AddItem(const ItemDefinition* type, int amount) { return addItem.Try(type, amount); }
    bool WieldByName(const std::string& name) { return wieldByName.Try(name); }
    bool AutoReload() { return autoReload.Try(); }

    void Load(Fields& fields) override;
};

} // namespace platform
