#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class PlayerEventHub;
class Sprite;
} // namespace platform

namespace game {

class WeaponItem;

// The game's one bridge to the first-person kit's weapons in a mission scene. On its first frame
// it hands the inventory's weapons to the kit (trial weapon, last used weapon, first weapon,
// then every record in inventory order, owned ones with one unit, with the stored grenades);
// during the mission it wields weapons by name, toggles the scope zoom, relays the kit's zoom
// as "On_AWM_ZOOM_SELECTED" and answers the HUD's questions about the current weapon.
//
// A weapon is matched to its record by name: the record's kit item name (`type`) is the weapon's
// display name.
class WeaponHandleControl : public platform::Component {
public:
    using WeaponRef = std::shared_ptr<WeaponItem>;

    // What the controller needs of the first-person kit beyond the player's event hub. Each is
    // filled from the kit when the controller wakes; a test may put its own in their place.
    struct Kit {
        std::function<int(const std::string& itemName)> itemType;             // the kit's id of an item; -1 unknown
        std::function<bool(const std::string& itemName)> hasIcon;             // the kit item carries an icon
        std::function<std::string()> currentWeaponName;                        // "" when none is wielded
        std::function<int()> currentClipCount;                                 // spare ammunition of the current weapon
        std::function<bool(const std::string& ammoItem, int units)> addUnits; // into the player's inventory
    };

    static inline platform::Ref<WeaponHandleControl> Instance;

    // --- state
    Kit kit;
    platform::Ref<platform::PlayerEventHub> m_Player; // found on first use (PlayerEventHandle)
    std::vector<WeaponRef> weaponItemList;            // the inventory's weapons, in its order
    std::string _currentWeaponName;                   // weapon name of the cached icon
    std::shared_ptr<const platform::Sprite> _currentWeaponSprite; // cached icon of the current weapon
    WeaponRef grenadeWeaponItem;                      // the grenade entry of the list
    bool _isAddOwned = false;                         // the grenade weapon's own grenade was set aside once

    static constexpr float kGrenadeAttackBlock = 2.0f; // seconds no attack may start after a throw

    // --- lookups
    // The player's event hub, found on first use; the zoom callbacks are attached then, once.
    platform::PlayerEventHub* PlayerEventHandle();
    // The grenade entry, looked up by the name "Grenade" on first use.
    WeaponItem* GrenadeWeaponItem();
    // The first entry of the list whose display name is `weaponName`.
    WeaponItem* GetWeaponItemByName(const std::string& weaponName);
    static const std::string& DisplayName(const WeaponItem& item);

    // --- hand-over and ammunition
    void InitWeapon();
    void DealGrenadeState();
    void AddWeaponUnits(WeaponItem* item, int count);
    void UpdateWeaponItemState(WeaponItem& item);
    // One grenade was thrown: one fewer stored, the save version goes up and attacks are blocked
    // for kGrenadeAttackBlock seconds.
    void ReduceGrenadeNum();

    // --- wielding
    bool SetWeaponByName(const std::string& weaponName);
    void UseGrenadeWeaponItem();
    void OnAWMZoom();

    // --- HUD queries
    std::string GetCurrentWeaponName();
    std::shared_ptr<const platform::Sprite> GetWeaponItemSprite();
    int GetWeaponItemAmmoCount();
    int GetCurrentWeaponItemAmmoClipCount();

    // --- lifecycle
    void Awake() override;     // publishes Instance, fills `kit` from the first-person kit
    void Start() override;     // InitWeapon
    void OnDestroy() override; // forgets Instance and the inventory's hook

private:
    // Asks the kit to add the record's weapon item with `amount`.
    void AddItem(const WeaponItem& item, int amount);
    void GiveWeaponByName(const std::string& weaponName);
    bool IsPlayerDead();

    double attackBlockedUntil_ = -1; // scaled time before which the kit's attack may not start
};

} // namespace game
