#pragma once

#include "platform/engine/EngineSystem.h"
#include "platform/math/Vector3.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsWorld.h"

#include <limits>
#include <vector>

namespace platform {

class Collider;
class Engine;
class Rigidbody;

// The engine's physics (Engine::Get<Physics>()): the colliders of the loaded scenes in a
// PhysicsWorld for queries and triggers, and the rigid bodies in a DynamicsWorld.
//
// Its part of the frame (after LateUpdate): bodies whose transforms were moved from outside are
// put there; the simulation steps by the frame's scaled time; dynamic bodies move their objects;
// the colliders whose transforms, layers or settings changed are put where their objects now are
// (the others cost nothing); then each trigger pair that began this frame
// calls OnTriggerEnter(other) on every component of both colliders' objects (and of their rigid
// bodies' objects), in the colliders' age order. Like the engine this is modelled on, disabled
// components hear these too, so they can enable themselves in response.
//
// Queries see the colliders where the last physics step (or SyncTransforms) put them, which is
// where the last frame drew them.
class Physics : public EngineSystem {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer); // all but "Ignore Raycast"
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(Engine& engine);
    ~Physics() override;

    // --- queries
    // The first collider the ray meets (see PhysicsWorld::Raycast). The hit's transform is that of
    // the collider's rigid body when it has one, else the collider's own.
    static bool Raycast(Engine& engine, Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The colliders a sphere touches, oldest first (triggers only when asked).
    static std::vector<Collider*> OverlapSphere(Engine& engine, Vector3 position, float radius,
                                                int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The same into a caller's vector (cleared first), for queries every frame; returns the count.
    static std::size_t OverlapSphere(Engine& engine, Vector3 position, float radius, std::vector<Collider*>& results,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Puts every collider and kinematic body where its transform is now, so that queries made
    // right after moving objects see them there.
    static void SyncTransforms(Engine& engine);
    static Vector3 gravity(Engine& engine);
    static void SetGravity(Engine& engine, Vector3 gravity);

    // Whether every query syncs the transforms first (SyncTransforms); off by default.
    bool autoSyncTransforms = false;

    PhysicsWorld& world() { return world_; }
    DynamicsWorld& dynamics() { return dynamics_; }

    // --- the frame
    void RunPhase(FramePhase phase) override;

private:
    friend class Collider;
    friend class Rigidbody;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Queue(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    std::vector<ColliderId> overlapScratch_; // the ids of OverlapSphere's last answer

    void RefreshAttachments();
    void SyncColliders();
    void SyncCollider(Collider& collider);
    void SyncFixedBody(Collider& collider);
    void ReadBodies();
    void WriteBodies();
    void DeliverTriggers();
    Rigidbody* AttachedTo(Collider& collider);

    PhysicsWorld world_;
    DynamicsWorld dynamics_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> changed_; // to re-read at the next sync, each once (null: gone since)
    std::vector<Rigidbody*> bodies_;
    struct MovingBody {
        int depth; // of its transform under the scene
        Rigidbody* body;
    };
    std::vector<MovingBody> moving_; // WriteBodies' list, kept to spare an allocation a frame
    unsigned bodyEpoch_ = 1;         // bumped when a rigid body comes or goes
    unsigned refreshedEpoch_ = 0;    // the epoch every collider's body was last looked up for
};

} // namespace platform
