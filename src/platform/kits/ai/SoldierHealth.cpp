#include "platform/kits/ai/SoldierHealth.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierBehaviour.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/ai/SoldierParts.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Fields.h"

namespace platform {

void SoldierHealth::Load(Fields& f) {
    f.Get("health", health);
    f.GetAtLeast("shield", shield, 0);
    if (!std::isfinite(health)) f.Fail("health", "must be a number");
}

void SoldierHealth::Damage(float damage) {
    if (isDead_ || !std::isfinite(damage) || damage <= 0) return;
    const float absorbed = std::min(shield, damage);
    shield -= absorbed;
    health -= damage - absorbed;
    onDamaged(damage);
    if (health <= 0) Die();
}

void SoldierHealth::Die() {
    if (isDead_) return;
    isDead_ = true;
    GameObject& root = SoldierParts::Root(gameObject());
    for (auto* c : root.GetComponentsInChildren<SoldierBehaviour>(true)) c->SetEnabled(false);
    for (auto* c : root.GetComponentsInChildren<SoldierAiming>(true)) c->SetEnabled(false);
    for (auto* c : root.GetComponentsInChildren<SoldierGun>(true)) c->SetEnabled(false);
    for (auto* c : root.GetComponentsInChildren<NavMeshAgent>(true)) c->SetEnabled(false);
    onDeath();
}

} // namespace platform
