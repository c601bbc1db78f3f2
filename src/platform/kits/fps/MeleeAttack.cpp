#include "platform/kits/fps/MeleeAttack.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/ItemDefinition.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace platform {
namespace {
constexpr float kShortOfHit = 0.05f; // metres before the struck point the projectile starts
constexpr float kSwingKick = 0.06f;
} // namespace

void MeleeAttack::OnAttackStart() {
    swungThisAttack_ = false;
    TrySwing();
}

void MeleeAttack::Update() {
    const PlayerEventHub* h = hub();
    if (h && h->attack.isActive()) TrySwing();
}

void MeleeAttack::TrySwing() {
    const PlayerEventHub* h = hub();
    WeaponHandler* handler = this->handler();
    if (!definition || !h || !handler || !h->attack.isActive() || swungThisAttack_ || !isReady()) return;
    const double now = engine().time().time;
    if (now < nextSwingTime_) return;
    swungThisAttack_ = true;
    nextSwingTime_ = now + definition->shotInterval();
    ++swings_;
    handler->KickModel(kSwingKick);

    const Transform& view = aim();
    const Vector3 origin = view.position();
    const Vector3 direction = view.forward();
    RaycastHit hit;
    if (!Physics::Raycast(engine(), origin, direction, hit, definition->meleeRange, handler->shotMask)) return;
    ++strikes_;
    if (definition->projectile) {
        const float back = std::min(kShortOfHit, hit.distance);
        handler->SpawnProjectile(*definition->projectile, hit.point - direction * back, view.rotation());
    }
    handler->onMeleeHit(*definition, hit);
}

} // namespace platform
