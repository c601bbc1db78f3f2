#include "mission/ExplosionSequence.h"

#include <algorithm>

#include "mission/AIPlayer.h"
#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {
constexpr float kCoverRayExtra = 1; // cover rays run this far past the radius
constexpr int kMaxOwnTreeHits = 8;  // parts of the explosive itself a cover ray may pass through
constexpr float kStepPast = 1e-3f;  // metres a ray restarts beyond a part it left
} // namespace

void ExplosionSequence::Load(platform::Fields& f) {
    f.GetAtLeast("Radius", Radius, 0);
    f.GetResources("FXPrefabs", FXPrefabs);
    f.Get("AllowCover", AllowCover);
    f.Get("AllowMultiDamage", AllowMultiDamage);
}

void ExplosionSequence::Awake() { m_Transform = &transform(); }

void ExplosionSequence::DoExplode() {
    if (!m_Transform) m_Transform = &transform();
    m_HaveExploded = true;
    const platform::Vector3 position = m_Transform->position();
    const platform::Quaternion rotation = m_Transform->rotation();
    for (const platform::TemplateRef& fx : FXPrefabs) {
        if (!fx) continue;
        if (platform::GameObject* effect = engine().Instantiate(*fx)) {
            effect->transform().SetPositionAndRotation(position, rotation);
        }
    }

    m_RootTransformsHitByThisExplosion.clear();
    const platform::GameObject* ownRoot = &transform().root().gameObject();
    std::vector<platform::Ref<platform::Collider>> found;
    for (platform::Collider* c : platform::Physics::OverlapSphere(engine(), position, Radius)) found.emplace_back(c);
    for (const platform::Ref<platform::Collider>& ref : found) {
        platform::Collider* collider = ref.get();
        if (!collider || !collider->isActiveAndEnabled()) continue;
        platform::GameObject& root = collider->transform().root().gameObject();
        if (&root == ownRoot) continue;
        m_TargetCollider = collider;
        m_TargetTransform = &collider->transform();
        m_TargetRigidbody = collider->attachedRigidbody();
        if (AllowCover && IsInCover(*collider)) continue;
        if (!AllowMultiDamage && !m_RootTransformsHitByThisExplosion.insert(&root).second) continue;
        const float distance = platform::Vector3::Distance(collider->ClosestPoint(position), position);
        m_DistanceModifier = Radius > 0 ? std::clamp(1 - distance / Radius, 0.0f, 1.0f) : 1;
        DamageTarget(root);
    }
    m_TargetTransform = nullptr;
    m_TargetCollider.reset();
    m_TargetRigidbody.reset();
}

void ExplosionSequence::DamageTarget(platform::GameObject& root) {
    if (auto* animation = root.GetComponent<platform::SoldierAnimation>()) {
        platform::GameObject* model = animation->animator.get();
        AIPlayer* soldier = model ? model->GetComponent<AIPlayer>() : nullptr;
        if (!soldier) soldier = root.GetComponentInChildren<AIPlayer>(true);
        if (soldier) soldier->ApplyDamageGrenade(m_Transform->forward());
    }
    if (root.GetComponent<platform::PlayerDamageHandler>()) DamagePlayer(root);
}

bool ExplosionSequence::IsInCover(platform::Collider& target) {
    const platform::Vector3 origin = m_Transform ? m_Transform->position() : transform().position();
    const platform::Aabb bounds = target.bounds();
    const platform::Vector3 centre = bounds.center();
    const platform::Vector3 top{centre.x, bounds.max.y, centre.z};
    const platform::GameObject* targetRoot = &target.transform().root().gameObject();
    for (const platform::Vector3& aim : {centre, top}) {
        m_Ray = {origin, aim - origin};
        if (!FirstHitOutsideOwnTree(origin, aim - origin, Radius + kCoverRayExtra, m_RaycastHit)) continue;
        const platform::Collider* met = m_RaycastHit.collider;
        if (met == &target || (met && &met->transform().root().gameObject() == targetRoot)) return false;
    }
    return true;
}

bool ExplosionSequence::FirstHitOutsideOwnTree(platform::Vector3 origin, platform::Vector3 direction, float length,
                                               platform::RaycastHit& hit) {
    const platform::Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0) return false;
    const platform::GameObject* ownRoot = &transform().root().gameObject();
    float left = length;
    for (int i = 0; i < kMaxOwnTreeHits && left > 0; ++i) {
        if (!platform::Physics::Raycast(engine(), origin, dir, hit, left) || !hit.collider) return false;
        if (&hit.collider->transform().root().gameObject() != ownRoot) return true;
        // The ray met the explosive itself (it starts inside it): go on from where it leaves it.
        const platform::Vector3 far = origin + dir * left;
        platform::RaycastHit exit;
        platform::Vector3 next = hit.point + dir * kStepPast;
        if (hit.collider->Raycast(far, -dir, exit, left)) next = exit.point + dir * kStepPast;
        const float moved = platform::Vector3::Dot(next - origin, dir);
        if (moved <= 0) return false;
        origin = next;
        left -= moved;
    }
    return false;
}

void ExplosionSequence::HurtPlayer(platform::GameObject& playerRoot, float damage) {
    if (GameManager* manager = GameManager::Instance.get()) {
        manager->DamagePlayerHealth(damage);
    } else if (auto* handler = playerRoot.GetComponent<platform::PlayerDamageHandler>()) {
        handler->Damage(damage);
    }
}

void ExplosionSequence::ShakePlayerCamera(platform::GameObject& playerRoot, float strength) {
    if (auto* shake = playerRoot.GetComponentInChildren<platform::CameraShake>()) shake->Shake(strength);
}

} // namespace game
