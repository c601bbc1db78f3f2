#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/inventory/WeaponItem.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// The catalogue of weapons and the record of which the player owns. The records of "Data/" are
// kept in inventory order (ascending weaponIndex); ownership is stored under the preference key
// "weapon" as the owned-weapons string, one character per record in that order:
//   written  "111" (the first three always owned), then "1" or "0" per record from position 3 on;
//            with fewer than three records it is still "111";
//   read     position i is owned when i is inside the string and its character is not '0'.
// The player owns every weapon: InitWeapon marks them all owned after reading the string.
//
// Scene data: { "type": "WeaponManager", "isClearWeaponTest": false, "localFirstWeapon": "",
//               "grenadeName": "Grenade" }
class WeaponManager : public platform::Component {
public:
    using WeaponRef = std::shared_ptr<WeaponItem>;

    // The manager created last; empty once it has been destroyed. Check it before use.
    static inline platform::Ref<WeaponManager> Instance;

    // Set by the mission's weapon controller while it lives (cleared when it goes): gives the
    // player one unit of a weapon the unlock-all step has just marked owned. Called only while
    // the scene has a "Player" object.
    static inline std::function<void(WeaponItem&)> onWeaponOwnedInMission;

    // --- state
    std::string localFirstWeapon;                  // weapon given at every mission start ("" = none)
    std::string grenadeName = "Grenade";           // name of the grenade record
    std::vector<WeaponRef> weapons;                // every record, in inventory order
    std::vector<WeaponRef> signInRewardWeaponList; // records with isCanSignInReward, inventory order
    bool isClearWeaponTest = false;                // developer switch: InitWeapon resets the string first
    std::string tryWeaponName;                     // try-weapon of the current mission

    // --- properties
    const std::string& LocalFirstWeapon() const { return localFirstWeapon; }
    const std::string& GrenadeName() const { return grenadeName; }
    const std::string& TryWeaponName() const { return tryWeaponName; }
    void SetTryWeaponName(std::string name) { tryWeaponName = std::move(name); }
    // The one-time grant of 1000 grenades has been made ("isAddGre" is 1).
    bool IsAddGreadeNum() const;

    // --- the owned-weapons string
    // Reads "weapon" into the records' flags, rebuilds signInRewardWeaponList, then marks every
    // record owned. On the first start (no string) stores the default string first.
    void InitWeapon();
    // The string for the current flags.
    std::string WeaponString() const;
    // Stores WeaponString() under "weapon"; with `isUpload` then uploads the progress.
    void Save2File(bool isUpload);
    // Stores the reset string: one character per record, '1' at positions 0 to 2, '0' after.
    void ClearWeapon();
    // Clears `owned` of every record from position 3 on.
    void InitWeaponSavedString();
    // Whether the record at `position` is owned by the reading rule of the string.
    static bool IsOwnedIn(std::string_view weaponString, std::size_t position);

    // --- unlock-all
    void CheckIsUnlockAllWeapon();
    // Marks every record owned (the grenade record only once the grant was made), giving each
    // to the player when a mission runs; the first run in the save's life adds 1000 grenades
    // and sets "isAddGre". Stores and uploads in every case.
    void UnlockAllGuns();

    // --- checks
    // One message per kit item name of the records that `isKitItem` does not know.
    std::vector<std::string> CheckKitItems(const std::function<bool(std::string_view)>& isKitItem) const;

    // --- lifecycle
    void Load(platform::Fields& fields) override;
    void Awake() override;     // publishes the instance, loads and orders the records
    void Start() override;     // InitWeapon
    void OnDisable() override; // stores the string, no upload
    void OnDestroy() override; // forgets the instance when it is this one

private:
    void LoadWeapons();

    bool _flagsRead = false; // InitWeapon has run, so the flags reflect the stored string
};

} // namespace game
