#pragma once

#include <set>
#include <vector>

#include "mission/Ray.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Template.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
class Collider;
class Rigidbody;
} // namespace platform

namespace game {

// The explosion the barrels and the charges share: effects at the explosion, then every object
// within Radius is found and, unless it is behind cover (AllowCover) or was already damaged by
// this explosion (unless AllowMultiDamage), damaged: a soldier takes the explosion's 100 and a
// ragdoll push along the explosive's forward, the player what the kind of explosive deals.
// Nothing else is touched. The explosive's own object tree is never a target.
//
// Data: "Radius" (15), "FXPrefabs" (effect templates), "AllowCover" (false), "AllowMultiDamage" (false).
class ExplosionSequence : public platform::Component {
public:
    platform::Transform* m_Transform = nullptr; // own transform
    float Radius = 15;
    bool m_HaveExploded = false;
    std::vector<platform::TemplateRef> FXPrefabs;
    Ray m_Ray;                                          // the last cover ray
    platform::RaycastHit m_RaycastHit;                  // and what it met
    platform::Ref<platform::Collider> m_TargetCollider; // the target being looked at
    platform::Transform* m_TargetTransform = nullptr;   // its transform (during DoExplode only)
    platform::Ref<platform::Rigidbody> m_TargetRigidbody;
    float m_DistanceModifier = 0; // 1 at the explosion, 0 at Radius
    bool AllowCover = false;
    bool AllowMultiDamage = false;
    std::set<const platform::GameObject*> m_RootTransformsHitByThisExplosion; // roots damaged so far

    // Runs the explosion at the object's position now.
    void DoExplode();
    // Whether `target` is hidden from the explosion: neither a ray toward the centre of its
    // bounds nor one toward the top of them first meets the target's own object tree.
    bool IsInCover(platform::Collider& target);

    void Load(platform::Fields& fields) override;
    void Awake() override;

protected:
    // The player's object tree was reached.
    virtual void DamagePlayer(platform::GameObject& playerRoot) = 0;
    // Damages the player through the mission manager (directly when the scene has none), and
    // shakes the player's camera.
    static void HurtPlayer(platform::GameObject& playerRoot, float damage);
    static void ShakePlayerCamera(platform::GameObject& playerRoot, float strength);

private:
    void DamageTarget(platform::GameObject& root);
    bool FirstHitOutsideOwnTree(platform::Vector3 origin, platform::Vector3 direction, float length,
                                platform::RaycastHit& hit);
};

} // namespace game
