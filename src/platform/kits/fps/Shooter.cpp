#include "platform/kits/fps/Shooter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Noises.h"
#include "platform/engine/Engine.h"
#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/ItemDefinition.h"
#include "platform/kits/fps/PlayerController.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/Projectile.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/render/Camera.h"

namespace platform {
namespace {
constexpr int kMostShotsPerFrame = 16;
constexpr float kShakePerRecoil = 0.03f;
constexpr float kKickPerRecoil = 0.01f;
} // namespace

float Shooter::currentSpread() const {
    if (!definition) return 0;
    const PlayerEventHub* h = hub();
    return h && h->zoom.isActive() ? definition->zoomedSpread : definition->hipSpread;
}

Quaternion Shooter::Spread(Quaternion aim, float spreadDegrees) const {
    if (!(spreadDegrees > 0)) return aim;
    Random& random = engine().random();
    // Uniform over the disc of directions within the cone.
    const float angle = spreadDegrees * std::sqrt(random.value());
    const float around = random.Range(0.0f, 360.0f);
    return aim * Quaternion::AngleAxis(around, Vector3::forward()) * Quaternion::AngleAxis(angle, Vector3::right());
}

void Shooter::OnAttackStart() {
    shotsThisAttack_ = 0;
    dryFired_ = false;
    TryFire();
}

void Shooter::Update() {
    const PlayerEventHub* h = hub();
    if (h && h->attack.isActive()) TryFire();
}

void Shooter::TryFire() {
    PlayerEventHub* h = hub();
    Inventory* inv = inventory();
    if (!definition || !h || !inv || !h->attack.isActive() || !isReady()) return;
    const double now = engine().time().time;
    const double interval = definition->shotInterval();
    for (int i = 0; i < kMostShotsPerFrame; ++i) {
        if (!definition->automatic && shotsThisAttack_ > 0) return;
        if (now < nextShotTime_) return;
        if (inv->LoadedCount(*definition) <= 0) {
            if (!dryFired_ && shotsThisAttack_ == 0) {
                dryFired_ = true;
                inv->RemoveLoaded(*definition, 1);
            }
            return;
        }
        // Keep the cadence while the trigger is held; start afresh after a pause.
        const double base = now - nextShotTime_ >= interval ? now : nextShotTime_;
        nextShotTime_ = base + interval;
        ++shotsThisAttack_;
        Fire();
        if (!h->attack.isActive() || !isReady()) return;
    }
}

void Shooter::Fire() {
    WeaponHandler* handler = this->handler();
    Inventory* inv = inventory();
    const ItemDefinition& d = *definition;
    Transform& view = aim();
    const Vector3 origin = view.position();
    const Quaternion aimRotation = view.rotation();
    const float spread = currentSpread();
    ++shotsFired_;

    if (d.projectile) {
        for (int p = 0; p < d.pelletsPerShot; ++p) {
            GameObject* shot = handler->SpawnProjectile(*d.projectile, origin, aimRotation);
            if (!shot) continue;
            shot->transform().SetRotation(Spread(aimRotation, spread));
            if (auto* projectile = shot->GetComponent<Projectile>()) projectile->damage *= d.damageFactor;
        }
    }
    inv->RemoveLoaded(d, 1);
    engine().Get<Noises>().Emit(origin, d.noiseRange);

    Random& random = engine().random();
    if (PlayerController* c = handler->controller()) c->AddRecoil(d.recoil, random.Range(-0.25f, 0.25f) * d.recoil);
    if (Camera* cam = handler->camera()) {
        if (auto* shake = cam->GetComponent<CameraShake>()) shake->Shake(d.recoil * kShakePerRecoil);
    }
    handler->KickModel(d.recoil * kKickPerRecoil);
    if (d.shell) {
        const Vector3 port = transform().position() + view.right() * 0.12f;
        const Vector3 velocity = view.right() * random.Range(1.2f, 1.8f) + view.up() * random.Range(1.0f, 1.6f);
        handler->SpawnShell(*d.shell, port, view.rotation(), velocity);
    }
    handler->onWeaponFired(d);
}

} // namespace platform
