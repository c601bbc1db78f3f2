#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/inventory/WeaponType.h"

namespace platform {
class Resources;
class Sprite;
} // namespace platform

namespace game {

// One authored weapon: a JSON record in the resource folder "Data/", named after the weapon
// ("Data/AK47.json"). Every field below is a member of the record and must be there with the
// right type (a missing, ill-typed or unknown member is a DataError naming the file and the
// member); the defaults are those of a newly authored record. Only `owned` changes at run time.
//
// The records are shared: the resource store keeps one instance per file for the whole run, and
// the inventory, the shop, the mission and the other screens all hold that same instance.
//
// The character-kit item types (`type`, `_bulletType`) are held by the kit item's name; a record
// is checked against the kit's item names with CheckKitItems.
class WeaponItem {
public:
    static constexpr std::string_view kExtensions[] = {".json"};
    static std::shared_ptr<WeaponItem> LoadFrom(const std::filesystem::path& file, std::string_view path);
    // A record from data in memory; `path` is its resource path, `file` names it in errors.
    static std::shared_ptr<WeaponItem> FromJson(const nlohmann::json& data, std::string path, std::string file = "");

    // --- the record, in authored order
    std::int32_t weaponIndex = 0;              // sort key of the inventory order (and position in the owned string)
    std::int32_t weaponInShopIndex = 0;        // sort key of the shop order
    bool owned = false;                        // run-time ownership, set from the owned-weapons string
    bool isCanTryWeapon = false;               // may be lent as the try-weapon after a mission
    bool isCanSignInReward = false;            // one of the sign-in reward weapons
    std::int32_t signInRewardWakes = 1;        // order among the sign-in reward weapons
    std::int32_t price = 100;                  // price in coins in the shop
    bool isGun = true;                         // the shop shows price and buy controls
    bool isGrenade = false;                    // the grenade record: held as a count, not a flag
    std::int32_t grenadeBeSoldNum_Money = 10;  // grenades added by one purchase
    std::int32_t bulletNum = 0;                // ammunition total when bought during a mission
    std::string whiteGunSprite;                // sprite path of the white icon; "" = none
    WeaponType weaponType = WeaponType::Rifle; // category (shop badge)
    std::string type;                          // kit item of the weapon (never empty); its name is the weapon's name
    std::string _bulletType;                   // kit item of its ammunition; "" = none

    // The kit item names of `type` and `_bulletType` ("" = none).
    const std::string& TypeName() const { return type; }
    const std::string& BulletTypeName() const { return _bulletType; }

    // The asset's own name (the file name without extension, "Grenade" for the grenade record),
    // its resource path ("Data/Grenade") and the file it came from.
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }

    // The icon, or nullptr when the record names none or its path holds no sprite.
    std::shared_ptr<const platform::Sprite> WhiteGunSprite(platform::Resources& resources) const;

    // One message per kit item the record names that `isKitItem` does not know, naming the file
    // and the member; empty when every name is known.
    std::vector<std::string> CheckKitItems(const std::function<bool(std::string_view)>& isKitItem) const;

private:
    std::string name_;
    std::string path_;
    std::string file_;
};

} // namespace game
