#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/shop/ShopPlayerWeapons.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
struct Explosion;
class GameObject;
class ItemDefinition;
class PlayerEventHub;
class Sprite;
class WeaponHandler;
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
class WeaponHandleControl : public platform::Component, public ShopPlayerWeapons {
public:
    using WeaponRef = std::shared_ptr<WeaponItem>;

    static inline platform::Ref<WeaponHandleControl> Instance;

    // --- state
    platform::Ref<platform::WeaponHandler> _weaponHandle; // the scene's first weapon handler, found on first use
    platform::Ref<platform::PlayerEventHub> m_Player;     // the hub on its object (PlayerEventHandle)
    std::vector<WeaponRef> weaponItemList;                // the inventory's weapons, in its order
    std::string _currentWeaponName;                       // weapon name of the cached icon
    std::shared_ptr<const platform::Sprite> _currentWeaponSprite; // cached icon of the current weapon
    WeaponRef grenadeWeaponItem;                                  // the grenade entry of the list
    bool _isAddOwned = false;                                     // the grenade weapon's own grenade was set aside once

    static constexpr float kGrenadeAttackBlock = 2.0f; // seconds no attack may start after a throw
    static constexpr float kGrenadePlayerDamage = 7;   // a grenade's blast on the player, whatever the distance
    static constexpr float kGrenadePlayerShake = 0.3f; // and the shake of the player's camera

    // The damage step of the player's grenades: a soldier in the blast takes the game's grenade
    // damage (AIPlayer.ApplyDamageGrenade along the blast's forward), the player takes
    // kGrenadePlayerDamage and a camera shake; there is no fall-off with distance.
    static void GrenadeExplosionDamage(platform::GameObject& root, const platform::Explosion& explosion);

    // --- lookups
    // The player's event hub, found on first use; the zoom callbacks are attached then, once.
    platform::PlayerEventHub* PlayerEventHandle();
    // The grenade entry, looked up by the name "Grenade" on first use.
    WeaponItem* GrenadeWeaponItem();
    // The first entry of the list whose display name is `weaponName`.
    WeaponItem* GetWeaponItemByName(const std::string& weaponName);
    static const std::string& DisplayName(const WeaponItem& item);
    // The kit's item of a record (nullptr when the kit has none of that name).
    const platform::ItemDefinition* KitItem(const WeaponItem& item);

    // --- hand-over and ammunition
    void InitWeapon();
    void DealGrenadeState();
    void AddWeaponUnits(WeaponItem* item, int count) override;
    void UpdateWeaponItemState(WeaponItem& item) override;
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
    int GetWeaponItemAmmoCount() override;
    int GetCurrentWeaponItemAmmoClipCount() override;

    // --- lifecycle
    void Awake() override;     // publishes Instance and answers the inventory's and the shop's hooks
    void Start() override;     // InitWeapon
    void OnDestroy() override; // forgets Instance and both hooks

private:
    // Asks the kit to add the record's weapon item with `amount`.
    void AddItem(const WeaponItem& item, int amount);
    void GiveWeaponByName(const std::string& weaponName);
    bool IsPlayerDead();
    const platform::ItemDefinition* KitItemNamed(const std::string& name);
};

} // namespace game
