#include "platform/kits/fps/Projectile.h"

#include "platform/engine/Engine.h"
#include "platform/kits/fps/FpsLayers.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Projectile::Projectile() : layerMask(FpsLayers::kShotMask) {}

void Projectile::Load(Fields& f) {
    f.GetAtLeast("damage", damage, 0);
    f.GetAtLeast("range", range, 0);
    f.GetAtLeast("force", force, 0);
    f.GetAtLeast("lifetime", lifetime, 0);
    f.Get("layerMask", layerMask);
}

void Projectile::OnEnable() {
    resolved_ = false;
    hasHit_ = false;
    StartCoroutine(Resolve());
    engine().Destroy(&gameObject(), lifetime);
}

Routine Projectile::Resolve() {
    co_await WaitForEndOfFrame();
    resolved_ = true;
    const Vector3 origin = transform().position();
    const Vector3 direction = transform().forward();
    if (!Physics::Raycast(engine(), origin, direction, hit_, range, layerMask)) co_return;
    hasHit_ = true;
    transform().SetPosition(hit_.point);
    if (hit_.collider) {
        GameObject& root = hit_.collider->transform().root().gameObject();
        if (auto* player = root.GetComponentInChildren<PlayerDamageHandler>()) player->Damage(damage);
    }
    if (hit_.rigidbody && force > 0)
        hit_.rigidbody->AddForceAtPosition(direction * force, hit_.point, ForceMode::Impulse);
    onHit(hit_);
}

} // namespace platform
