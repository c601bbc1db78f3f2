#include "platform/kits/ai/SoldierGun.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/ai/SoldierParts.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace platform {
namespace {

// Where an engine keeps the shot hook of its guns.
class ShotHookHolder : public EngineSystem {
public:
    using EngineSystem::EngineSystem;
    SoldierGun::ShotHook hook;
};

} // namespace

void SoldierGun::SetShotHook(Engine& engine, ShotHook hook) { engine.Get<ShotHookHolder>().hook = std::move(hook); }

const SoldierGun::ShotHook& SoldierGun::GetShotHook(Engine& engine) { return engine.Get<ShotHookHolder>().hook; }

void SoldierGun::Load(Fields& f) {
    f.GetAtLeast("pelletsPerShot", pelletsPerShot, 1);
    f.GetAtLeast("inaccuracy", inaccuracy, 0);
    f.Get("maxFiringAngle", maxFiringAngle);
    f.Get("bullet", bullet);
    f.Get("bulletSpawnPoint", bulletSpawnPoint);
    f.Get("muzzleFlash", muzzleFlash);
    f.GetAtLeast("flashTime", flashTime, 0);
    f.Get("muzzleFlashRotation", muzzleFlashRotation);
    f.GetAbove("fireRate", fireRate, 0);
    f.GetAtLeast("minBurst", minBurst, 1);
    f.GetAtLeast("maxBurst", maxBurst, minBurst, "minBurst");
    f.GetAtLeast("magazineSize", magazineSize, 1);
    f.GetAtLeast("reloadTime", reloadTime, 0);
    f.GetResource("fireSound", fireSound);
    f.GetResource("reloadSound", reloadSound);
    float volume = bulletSoundVolume_;
    if (f.Get("bulletSoundVolume", volume)) SetBulletSoundVolume(volume);
    volume = reloadSoundVolume_;
    if (f.Get("reloadSoundVolume", volume)) SetReloadSoundVolume(volume);
}

void SoldierGun::Awake() {
    ammo_ = magazineSize;
    aiming_ = SoldierParts::Find<SoldierAiming>(gameObject());
}

void SoldierGun::SetBulletSoundVolume(float volume) { bulletSoundVolume_ = std::clamp(volume, 0.0f, 1.0f); }
void SoldierGun::SetReloadSoundVolume(float volume) { reloadSoundVolume_ = std::clamp(volume, 0.0f, 1.0f); }

Transform& SoldierGun::muzzle() const {
    GameObject* m = bulletSpawnPoint.get();
    return m ? m->transform() : transform();
}

AudioSource* SoldierGun::Audio() const {
    AudioSource* source = GetComponent<AudioSource>();
    return source && source->isActiveAndEnabled() ? source : nullptr;
}

bool SoldierGun::Fire() {
    if (!isActiveAndEnabled() || reloading_ || ammo_ <= 0 || !bullet) return false;
    const double now = engine().time().time;
    if (now + 1e-9 < nextShot_) return false;
    // At most one frame of catching up, so that a gun left idle does not fire a salvo.
    nextShot_ = std::max(nextShot_, now - engine().time().deltaTime) + 1.0 / fireRate;
    Shoot();
    return true;
}

void SoldierGun::Shoot() {
    Transform& m = muzzle();
    const Vector3 origin = m.position();
    SoldierAiming* aiming = aiming_.get();
    Quaternion base = m.rotation();
    if (aiming && aiming->hasAimPoint()) {
        const Vector3 toTarget = aiming->AimPoint() - origin;
        if (toTarget.sqrMagnitude() > 1e-8f && Vector3::Angle(m.forward(), toTarget) < maxFiringAngle) {
            base = Quaternion::LookRotation(toTarget.normalized());
        }
    }
    const float spread = inaccuracy * (aiming ? aiming->spreadFactor() : 1.0f);
    Random& random = engine().random();
    for (int i = 0; i < pelletsPerShot; ++i) {
        const float pitch = random.Range(-spread, spread);
        const float yaw = random.Range(-spread, spread);
        MakeBullet(origin, base * Quaternion::Euler(pitch, yaw, 0));
    }
    --ammo_;
    ++shotsFired_;
    if (AudioSource* source = Audio(); source && fireSound) source->PlayOneShot(fireSound, bulletSoundVolume_);
    if (SoldierAnimation* animation = SoldierParts::Find<SoldierAnimation>(gameObject())) animation->OnFired();
    Flash();
    onFired();
    if (ammo_ <= 0) Reload();
}

GameObject* SoldierGun::MakeBullet(Vector3 position, Quaternion rotation) {
    if (shotHook) return shotHook(*bullet, position, rotation);
    if (const ShotHook& hook = GetShotHook(engine())) return hook(*bullet, position, rotation);
    GameObject* go = engine().Instantiate(*bullet);
    if (go) go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

void SoldierGun::Flash() {
    if (!muzzleFlash) return;
    GameObject* flash = engine().Instantiate(*muzzleFlash, &muzzle());
    if (!flash) return;
    flash->transform().SetLocalPosition(Vector3::zero());
    flash->transform().SetLocalEulerAngles(muzzleFlashRotation);
    engine().Destroy(flash, std::max(flashTime, 1e-4f));
}

void SoldierGun::StartBurst(int shots) {
    if (shots <= 0) shots = engine().random().Range(minBurst, maxBurst + 1);
    burstLeft_ = shots;
}

bool SoldierGun::Reload() {
    if (reloading_ || ammo_ >= magazineSize) return false;
    reloading_ = true;
    burstLeft_ = 0;
    reloadEnds_ = engine().time().time + reloadTime;
    if (AudioSource* source = Audio(); source && reloadSound) source->PlayOneShot(reloadSound, reloadSoundVolume_);
    return true;
}

void SoldierGun::OnDisable() { burstLeft_ = 0; }

void SoldierGun::Update() {
    const double now = engine().time().time;
    if (reloading_ && now + 1e-9 >= reloadEnds_) {
        reloading_ = false;
        ammo_ = magazineSize;
        onReloaded();
    }
    while (burstLeft_ > 0 && !reloading_) {
        if (!Fire()) break;
        if (burstLeft_ > 0) --burstLeft_; // a reload may have ended the burst already
    }
    if (reloading_ || ammo_ <= 0 || !bullet) burstLeft_ = 0;
}

} // namespace platform
