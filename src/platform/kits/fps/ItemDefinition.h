#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Template.h"

namespace platform {

class Sprite;

// What an item of the first-person kit is.
enum class ItemKind {
    Weapon,  // a gun or a melee weapon
    Ammo,    // units of ammunition, shared by every weapon that names it
    Grenade, // a weapon that throws what it holds
};

// One box of a weapon's visible model, in the weapon object's space (the camera's: x right,
// y up, z forward).
struct ModelBox {
    Vector3 position;
    Vector3 size{0.05f, 0.05f, 0.2f};
    Quaternion rotation = Quaternion::identity();
    Color color{0.2f, 0.2f, 0.22f, 1};
};

// An item type of the kit: a data asset under data/Kit/Items/<name>.json, loaded through
// ItemDefinitions. The item is known everywhere by its display name.
//
//   { "displayName": "AK47", "kind": "Weapon", "icon": "Icons/Weapons/AK47",
//     "roundsPerMinute": 600, "automatic": true, "magazineSize": 30, "reserveMax": 180,
//     "startingReserve": 90, "hipSpread": 2.2, "zoomedSpread": 2.2, "recoil": 1.6,
//     "damageFactor": 1.6, "projectile": "Kit/Projectiles/Bullet", "pelletsPerShot": 1,
//     "shell": "Kit/Effects/Shell", "zoomFieldOfView": null, "reloadTime": 2.4,
//     "drawTime": 0.4, "ammo": "Ammo762", "model": [ { "position": [...], "size": [...],
//     "rotation": [...], "color": "#333333" }, ... ] }
//
// Keys, with their defaults (every key but displayName and kind may be left out):
//   all           displayName, kind ("Weapon" | "Ammo" | "Grenade"), icon (sprite path, none)
//   weapons       roundsPerMinute (600), automatic (false), magazineSize (10), reserveMax (100),
//                 startingReserve (0), hipSpread (1), zoomedSpread (hipSpread), recoil (1),
//                 damageFactor (1), projectile (template, none), pelletsPerShot (1),
//                 shell (template, none), zoomFieldOfView (none; a number gives the weapon a
//                 scope), reloadTime (2), drawTime (0.4), ammo (item name, none),
//                 noiseRange (300: metres within which a shot is heard),
//                 model (template path or an array of boxes; a plain box without)
//   melee weapons melee (false), meleeRange (1.8): a swing is a ray of that length
//   grenades      throwForce (6, an impulse in N·s), fuseTime (3), explosionRadius (6),
//                 explosionDamage (100), explosionForce (8); `projectile` is the thrown object
// A gun and a grenade need an `ammo` item of kind Ammo; a melee weapon needs none.
class ItemDefinition {
public:
    // --- identity
    std::string name;        // the asset's name ("AK47"), the last part of its path
    std::string path;        // its resource path ("Kit/Items/AK47")
    std::string displayName; // the name the game and the player know it by
    ItemKind kind = ItemKind::Weapon;
    std::shared_ptr<const Sprite> icon;

    // --- firing
    float roundsPerMinute = 600;
    bool automatic = false;  // keeps firing while the attack lasts (else one shot a press)
    int magazineSize = 10;   // units loaded at once
    int reserveMax = 100;    // most units of its ammunition the player can carry
    int startingReserve = 0; // units of ammunition that come with the weapon
    float hipSpread = 1;     // degrees: the largest angle between a shot and the aim
    float zoomedSpread = 1;  // the same while zoomed
    float recoil = 1;        // degrees the view climbs per shot
    float damageFactor = 1;  // scales the damage of the weapon's projectiles
    TemplateRef projectile;  // a bullet (or the thrown grenade)
    int pelletsPerShot = 1;
    TemplateRef shell;         // ejected after each shot
    float zoomFieldOfView = 0; // the camera's field of view through the scope; 0: no scope
    float reloadTime = 2;
    float drawTime = 0.4f;  // seconds from wielding to ready
    float noiseRange = 300; // metres within which its shot is heard
    const ItemDefinition* ammo = nullptr;

    // --- melee
    bool melee = false;
    float meleeRange = 1.8f;

    // --- grenades
    float throwForce = 6;
    float fuseTime = 3;
    float explosionRadius = 6;
    float explosionDamage = 100;
    float explosionForce = 8;

    // --- looks
    TemplateRef modelTemplate;   // instanced as the weapon's object when set
    std::vector<ModelBox> model; // else these boxes

    bool isWeapon() const { return kind == ItemKind::Weapon || kind == ItemKind::Grenade; }
    bool isGrenade() const { return kind == ItemKind::Grenade; }
    bool isGun() const { return kind == ItemKind::Weapon && !melee; }
    bool hasScope() const { return zoomFieldOfView > 0; }
    // Seconds between two shots.
    float shotInterval() const { return 60.0f / roundsPerMinute; }
};

} // namespace platform
