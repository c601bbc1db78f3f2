#pragma once

namespace game {

class WeaponItem;

// What the shop needs of the player's weapons while a mission runs. The menus do not include
// mission code, so the mission's weapon controller registers itself in `current` while it lives
// and clears it when it goes.
class ShopPlayerWeapons {
public:
    static inline ShopPlayerWeapons* current = nullptr;

    // Gives the player one unit of the weapon.
    virtual void UpdateWeaponItemState(WeaponItem& item) = 0;
    // Gives `count` units of the weapon's ammunition.
    virtual void AddWeaponUnits(WeaponItem* item, int count) = 0;
    // Reserve and loaded rounds of the weapon the player holds.
    virtual int GetWeaponItemAmmoCount() = 0;
    virtual int GetCurrentWeaponItemAmmoClipCount() = 0;

protected:
    ~ShopPlayerWeapons() = default;
};

} // namespace game
