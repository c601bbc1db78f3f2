#include "platform/kits/fps/Grenade.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/FpsLayers.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {
constexpr float kShakeAtCentre = 0.3f;
constexpr float kGroundProbe = 0.15f; // metres below its centre that count as on the ground
} // namespace

void Grenade::Load(Fields& f) {
    f.GetAtLeast("fuseTime", fuseTime, 0);
    f.GetAtLeast("radius", radius, 0);
    f.GetAtLeast("damage", damage, 0);
    f.GetAtLeast("force", force, 0);
    f.Get("layerMask", layerMask);
    f.Get("explosionEffect", explosionEffect);
    f.GetAtLeast("effectLifetime", effectLifetime, 0);
    f.GetAtLeast("groundFriction", groundFriction, 0);
}

void Grenade::OnEnable() {
    exploded_ = false;
    SetFuse(fuseTime);
}

void Grenade::SetFuse(float seconds) {
    if (!std::isfinite(seconds)) return;
    explodeAt_ = engine().time().time + std::max(seconds, 0.0f);
}

float Grenade::fuseTimeLeft() const {
    return exploded_ ? 0.0f : static_cast<float>(std::max(0.0, explodeAt_ - engine().time().time));
}

void Grenade::Update() {
    if (!exploded_ && engine().time().time + 1e-6 >= explodeAt_) {
        Explode();
        return;
    }
    RollToAStop(engine().time().deltaTime);
}

void Grenade::RollToAStop(float dt) {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body || body->isKinematic || groundFriction <= 0 || dt <= 0) return;
    if (!Physics::Raycast(engine(), transform().position(), Vector3::down(), kGroundProbe, FpsLayers::kShotMask))
        return;
    const Vector3 v = body->velocity();
    const Vector3 flat{v.x, 0, v.z};
    const float speed = flat.magnitude();
    if (speed <= 0) return;
    const float slower = std::max(0.0f, speed - groundFriction * dt);
    body->SetVelocity(Vector3{v.x, 0, v.z} * (slower / speed) + Vector3{0, v.y, 0});
    body->SetAngularVelocity(body->angularVelocity() * (slower / speed)); // its spin would roll it on
}

void Grenade::Explode() {
    if (exploded_) return;
    exploded_ = true;
    Explosion e;
    e.position = transform().position();
    e.forward = transform().forward();
    e.radius = radius;
    e.damage = damage;
    e.force = force;

    const Transform& own = transform().root();
    std::vector<Ref<GameObject>> roots;
    for (Collider* c : Physics::OverlapSphere(engine(), e.position, radius, layerMask)) {
        GameObject* root = &c->transform().root().gameObject();
        if (&root->transform() == &own) continue;
        if (std::find(roots.begin(), roots.end(), Ref<GameObject>(root)) == roots.end()) roots.emplace_back(root);
    }
    const ExplosionDamage step = damageStep ? damageStep : ExplosionDamage(&Grenade::DefaultDamage);
    for (const Ref<GameObject>& r : roots) {
        if (GameObject* root = r.get(); root && !root->isDestroying()) step(*root, e);
    }
    if (explosionEffect) {
        if (GameObject* fx = engine().Instantiate(*explosionEffect)) {
            fx->transform().SetPosition(e.position);
            engine().Destroy(fx, effectLifetime);
        }
    }
    onExploded(e);
    engine().Destroy(&gameObject());
}

void Grenade::DefaultDamage(GameObject& root, const Explosion& e) {
    const float distance = Vector3::Distance(root.transform().position(), e.position);
    const float share = e.radius > 0 ? std::clamp(1.0f - distance / e.radius, 0.0f, 1.0f) : 0.0f;
    if (share <= 0) return;
    if (auto* player = root.GetComponentInChildren<PlayerDamageHandler>()) player->Damage(e.damage * share);
    if (auto* shake = root.GetComponentInChildren<CameraShake>()) shake->Shake(kShakeAtCentre * share);
    if (e.force > 0) {
        for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>()) {
            const Vector3 away = (body->position() - e.position).normalized();
            body->AddForce((away.sqrMagnitude() > 0 ? away : Vector3::up()) * (e.force * share), ForceMode::Impulse);
        }
    }
}

} // namespace platform
