#include "mission/BombHealth.h"

#include "mission/BombExplosion.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void BombHealth::Load(platform::Fields& f) {
    f.Get("maxHealth", maxHealth);
    f.Get("isAddForce", isAddForce);
}

void BombHealth::Awake() {
    _bombExplosion = GetComponent<BombExplosion>();
    meshRender = GetComponent<platform::MeshRenderer>();
    if (!_bombExplosion)
        platform::Log::Error(gameObject().path() + ": BombHealth without a BombExplosion; it can never explode");
}

void BombHealth::Damage(platform::Vector3 force, int damage) {
    maxHealth -= damage;
    if (maxHealth <= 0) {
        Invoke(
            [this] {
                if (BombExplosion* explosion = _bombExplosion.get()) explosion->DoBoom();
            },
            damage > kLongFuseDamage ? kLongFuse : kShortFuse);
    }
    if (platform::MeshRenderer* renderer = meshRender.get()) {
        renderer->material().color = {1, middleNum / 255, middleNum / 255, 1};
    }
    if (!isBling) {
        isBling = true;
        isAddBlingBum = false;
        middleNum = 255;
    }
    if (isAddForce) {
        if (auto* body = GetComponent<platform::Rigidbody>(); body && body->isActiveAndEnabled()) {
            body->AddForce(force, platform::ForceMode::Impulse);
        }
    }
}

} // namespace game
