#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/kits/CallbackList.h"
#include "platform/kits/fps/Explosion.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Template.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Routine.h"

namespace platform {

class Camera;
class Inventory;
class ItemDefinition;
class PlayerController;
class PlayerEventHub;
class Weapon;

// Wields the inventory's weapons one at a time. It sits on the player's root object (with the
// hub and the inventory) and answers the hub's wieldByName and autoReload attempts.
//
// Each weapon is an object named after its display name, a child of the camera (or of
// weaponParent), built on its first wield from its definition: its model template, or boxes
// with MeshRenderers, and the behaviour for its kind (Shooter, MeleeAttack or GrenadeThrower).
// onWeaponBuilt lets a game add its own components while the object is still inactive. Only
// the wielded weapon's object is active, so components on it see OnEnable when it is wielded
// and OnDisable when it is put away.
//
// Wielding stops the attack, the reload and the zoom, puts the old weapon away and activates
// the new one at once; it is ready to fire after its drawTime (the model rises meanwhile). A
// weapon is wieldable when it is owned (a grenade: with something left to throw) and the player
// is alive. The first weapon to become owned while nothing is wielded is wielded. A wielded
// grenade with none in hand reloads the next from the reserve by itself; when it has nothing left
// to throw, the previous weapon is wielded again.
//
// The activities: attack starts only with a ready weapon and no reload; reload starts only with
// a ready gun or grenade that has room in its magazine and reserve to fill it, takes its
// reloadTime and then fills the magazine; zoom starts only with a ready, scoped weapon and no
// reload. A reload stops the attack and the zoom. Death stops them all and puts the weapon
// away; the end of death draws it again.
//
// The hub's current weapon values (name, loaded ammunition, reserve) follow the wielded weapon.
//
// Data: "weaponParent" (path of the object weapons hang under; default the camera),
// "wieldFirstOwned" (true), "shellLifetime" (1.5), "shotMask" (FpsLayers::kShotMask: what
// swings hit and thrown grenades' blasts reach), "thrownGrenade" (template path; none: each
// grenade item throws its own projectile).
class WeaponHandler : public Component {
public:
    using ProjectileSpawner =
        std::function<GameObject*(const Template& projectile, Vector3 position, Quaternion rotation)>;

    // --- data
    bool wieldFirstOwned = true;
    float shellLifetime = 1.5f; // seconds an ejected shell lasts
    int shotMask;               // see FpsLayers::kShotMask
    TemplateRef thrownGrenade;  // thrown in place of a grenade item's projectile (a game's own variant)

    // --- wielding
    const ItemDefinition* currentWeapon() const { return current_; }
    const ItemDefinition* previousWeapon() const { return previous_; }
    GameObject* currentWeaponObject() const;
    // The weapon's object (built now if it was not yet); nullptr for an item that is no weapon.
    GameObject* WeaponObject(const ItemDefinition& weapon);
    bool CanWield(const ItemDefinition& weapon) const;
    // Wields a known, wieldable weapon by display name (or item name). True when it is (or
    // already was) the wielded one.
    bool WieldByName(const std::string& name);
    bool Wield(const ItemDefinition& weapon);
    bool WieldPrevious();
    // Drawing the wielded weapon (not yet ready).
    bool isSwitching() const { return current_ && drawLeft_ > 0; }
    // A weapon is wielded, drawn, and the player is alive.
    bool isReady() const;

    // --- reloading
    // Starts the reload activity (false when it cannot start).
    bool AutoReload();

    // --- hooks (the game's)
    ProjectileSpawner projectileSpawner;                       // every projectile of a gun or swing
    std::function<GameObject*(const Template&)> spawnFromPool; // ejected shells...
    std::function<void(Transform&)> despawnToPool;             // ...and their return
    ExplosionDamage explosionDamage;                           // given to every thrown grenade
    CallbackList<GameObject& /*object*/, const ItemDefinition&> onWeaponBuilt;
    CallbackList<const ItemDefinition*> onWeaponChanged; // a weapon was wielded (nullptr: none)
    CallbackList<const ItemDefinition&> onWeaponFired;   // after each shot's projectiles
    CallbackList<const ItemDefinition&, const RaycastHit&> onMeleeHit;
    CallbackList<GameObject& /*grenade*/> onGrenadeThrown;

    // --- services for the weapon behaviours
    // A projectile through projectileSpawner, else instanced at that placement.
    GameObject* SpawnProjectile(const Template& projectile, Vector3 position, Quaternion rotation);
    // A shell through spawnFromPool (returned by despawnToPool after shellLifetime), else
    // instanced (and destroyed after it).
    GameObject* SpawnShell(const Template& shell, Vector3 position, Quaternion rotation, Vector3 velocity);
    // Pushes the wielded model back (a shot's kick), in metres.
    void KickModel(float distance);

    // --- the player's parts
    PlayerEventHub* hub() const;
    Inventory* inventory() const;
    Camera* camera() const;
    PlayerController* controller() const;
    Transform* weaponParent() const;

    WeaponHandler();
    void Load(Fields& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Wire();
    void Unwire();
    void RefreshValues();
    Weapon* CurrentBehaviour() const;
    void OnItemAdded(const ItemDefinition& item, int before, int after);
    void OnReloadStart();
    void OnReloadStop();
    void OnDeath();
    void OnRevived();
    void PoseModel();
    Routine Reloading(const ItemDefinition* weapon);
    bool StartConditionHolds(bool needsGun) const;

    Ref<GameObject> weaponParent_;
    std::unordered_map<const ItemDefinition*, Ref<GameObject>> objects_;
    const ItemDefinition* current_ = nullptr;
    const ItemDefinition* previous_ = nullptr;
    float drawLeft_ = 0;
    float drawTotal_ = 0;
    float kick_ = 0;
    float grenadeEmptyFor_ = 0; // seconds the wielded grenade has had nothing to throw
    RoutineId reloadRoutine_ = 0;
    bool reloadCompleting_ = false;

    // What is wired to the hub and the inventory, to undo it when this goes.
    Ref<PlayerEventHub> wiredHub_;
    Ref<Inventory> wiredInventory_;
    std::vector<std::pair<int /*activity*/, unsigned long long>> conditions_;
    std::vector<std::pair<int /*activity*/, unsigned long long>> listeners_;
    unsigned long long itemListener_ = 0;
    unsigned long long changeListener_ = 0;
};

} // namespace platform
