#pragma once

#include <functional>
#include <memory>

#include "platform/audio/GunSoundVolumes.h"
#include "platform/kits/CallbackList.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/object/Template.h"

namespace platform {

class AudioClip;
class AudioSource;
class Engine;
class SoldierAiming;

// A soldier's gun: fires bursts at its rate of fire from a magazine, reloads when the magazine
// is empty, and spreads its pellets around the line to the target.
//
// One shot: the angle between the muzzle's forward direction (bulletSpawnPoint) and the direction
// from the muzzle to the aim point (from the soldier's SoldierAiming) is measured once; each pellet
// then looks from the muzzle toward the aim point if that angle is below maxFiringAngle, else
// along the muzzle, turned by a random pitch and a random yaw each within ±inaccuracy degrees
// (times the aiming's spread factor), roll 0. Each pellet's bullet goes through the shot hook, or,
// with no hook, is instanced here at the muzzle. Then the fire sound, the soldier's recoil pose
// and the muzzle flash (a child of the muzzle for flashTime seconds) follow.
//
// Data: "pelletsPerShot" (1), "inaccuracy" (2 degrees), "maxFiringAngle" (20 degrees), "bullet"
// (template), "bulletSpawnPoint" (object path; default the gun's own object), "muzzleFlash"
// (template), "flashTime" (0.05 s), "muzzleFlashRotation" (local angles, [0, 90, 0]), "fireRate"
// (8 shots/s), "minBurst" (3), "maxBurst" (5), "magazineSize" (30), "reloadTime" (2.5 s),
// "fireSound", "reloadSound" (clips, played on an AudioSource of the gun's object if there is one),
// "bulletSoundVolume" (1), "reloadSoundVolume" (1).
class SoldierGun : public GunSoundVolumes {
public:
    // Creates the object of one bullet: the bullet template, the muzzle's position, the pellet's
    // rotation. The game routes every enemy shot through its own bullet handling this way.
    using ShotHook = std::function<GameObject*(const Template& bullet, Vector3 position, Quaternion rotation)>;

    // The hook of every gun of an engine (empty: guns instance bullets themselves).
    static void SetShotHook(Engine& engine, ShotHook hook);
    static const ShotHook& GetShotHook(Engine& engine);

    // --- data
    int pelletsPerShot = 1;
    float inaccuracy = 2;
    float maxFiringAngle = 20;
    TemplateRef bullet;
    Ref<GameObject> bulletSpawnPoint;
    TemplateRef muzzleFlash;
    float flashTime = 0.05f;
    Vector3 muzzleFlashRotation{0, 90, 0};
    float fireRate = 8;
    int minBurst = 3;
    int maxBurst = 5;
    int magazineSize = 30;
    float reloadTime = 2.5f;
    std::shared_ptr<const AudioClip> fireSound;
    std::shared_ptr<const AudioClip> reloadSound;
    ShotHook shotHook; // this gun's own hook; wins over the engine's

    // --- firing
    // Fires one shot now if the gun can (enabled, not reloading, loaded, a bullet template, and
    // 1 / fireRate since the last shot). Returns whether it fired.
    bool Fire();
    // Fires `shots` shots at the rate of fire (a random count from minBurst to maxBurst when
    // not given). A burst ends early when the magazine runs dry.
    void StartBurst(int shots = 0);
    void StopFiring() { burstLeft_ = 0; }
    bool isFiring() const { return burstLeft_ > 0; }
    // Starts a reload unless one runs or the magazine is full.
    bool Reload();
    bool isReloading() const { return reloading_; }
    int ammo() const { return ammo_; }
    int shotsFired() const { return shotsFired_; }
    // The muzzle (bulletSpawnPoint, else the gun's object).
    Transform& muzzle() const;

    CallbackList<> onFired;
    CallbackList<> onReloaded;

    // --- sound volumes
    float bulletSoundVolume() const override { return bulletSoundVolume_; }
    void SetBulletSoundVolume(float volume) override;
    float reloadSoundVolume() const override { return reloadSoundVolume_; }
    void SetReloadSoundVolume(float volume) override;

    void Load(Fields& fields) override;
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Shoot();
    GameObject* MakeBullet(Vector3 position, Quaternion rotation);
    void Flash();
    AudioSource* Audio() const;

    float bulletSoundVolume_ = 1;
    float reloadSoundVolume_ = 1;
    int ammo_ = 30;
    int burstLeft_ = 0;
    int shotsFired_ = 0;
    bool reloading_ = false;
    double reloadEnds_ = 0;
    double nextShot_ = 0; // scaled time of the earliest next shot
    Ref<SoldierAiming> aiming_;
};

} // namespace platform
