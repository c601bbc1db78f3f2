#include "platform/kits/fps/GrenadeThrower.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/Grenade.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/ItemDefinition.h"
#include "platform/kits/fps/PlayerController.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {
constexpr float kAhead = 0.6f;     // metres in front of the eye the grenade leaves the hand
constexpr float kLift = 0.15f;     // share of the throw that goes up
constexpr float kClearance = 0.2f; // metres outside the player's body it must start
} // namespace

void GrenadeThrower::OnAttackStart() {
    Inventory* inv = inventory();
    if (!definition || !inv || !isReady()) return;
    const double now = engine().time().time;
    if (now < nextThrowTime_) return;
    if (inv->LoadedCount(*definition) <= 0) {
        inv->RemoveLoaded(*definition, 1);
        return;
    }
    nextThrowTime_ = now + definition->shotInterval();
    Throw();
}

void GrenadeThrower::Throw() {
    WeaponHandler* handler = this->handler();
    Inventory* inv = inventory();
    const ItemDefinition& d = *definition;
    const Transform& view = aim();
    Vector3 start = view.position() + view.forward() * kAhead;
    // Looking down, the hand would be inside the body: move out along the heading.
    if (const PlayerController* body = handler->controller()) {
        const Vector3 centre = body->transform().position();
        const Vector3 flat{start.x - centre.x, 0, start.z - centre.z};
        const float needed = body->radius + kClearance;
        if (flat.magnitude() < needed) {
            const Vector3 heading = body->transform().forward();
            start = Vector3{centre.x, start.y, centre.z} + Vector3{heading.x, 0, heading.z}.normalized() * needed;
        }
    }
    ++thrown_;
    GameObject* thrown = engine().Instantiate(handler->thrownGrenade ? *handler->thrownGrenade : *d.projectile);
    inv->RemoveLoaded(d, 1);
    if (!thrown) return; // bad template data, already logged
    thrown->transform().SetPositionAndRotation(start, view.rotation());
    if (auto* grenade = thrown->GetComponent<Grenade>()) {
        grenade->radius = d.explosionRadius;
        grenade->damage = d.explosionDamage;
        grenade->force = d.explosionForce;
        grenade->damageStep = handler->explosionDamage;
        grenade->SetFuse(d.fuseTime);
    }
    if (auto* body = thrown->GetComponent<Rigidbody>()) {
        const Vector3 direction = (view.forward() + Vector3::up() * kLift).normalized();
        body->AddForce(direction * d.throwForce, ForceMode::Impulse);
    }
    handler->onGrenadeThrown(*thrown);
}

} // namespace platform
