#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/AabbTree.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsHandle.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

// Everything a collider is made of.
struct ColliderDesc {
    ColliderShape shape = BoxShape{};
    int layer = 0;          // 0..31; a query mask with bit n set sees layer n
    bool isTrigger = false; // reports overlaps instead of blocking; ray casts skip it unless asked
    bool enabled = true;    // a disabled collider is in no query and no trigger pair
    bool isStatic = false;  // not expected to move (see PhysicsWorld); two static colliders raise no trigger events
    void* user = nullptr;   // the owner's pointer, handed back in hits; the world never touches it
};

// The first thing a ray met.
struct RaycastHit {
    ColliderId colliderId;
    void* user = nullptr;           // the collider's user pointer
    Collider* collider = nullptr;   // the collider component (Physics queries only)
    Transform* transform = nullptr; // its rigid body's transform, else its own (Physics queries only)
    Rigidbody* rigidbody = nullptr; // the body it belongs to, if any (Physics queries only)
    Vector3 point;
    Vector3 normal;     // outward from the surface, or -direction when the ray started inside
    float distance = 0; // from the origin along the ray; 0 when it started inside
};

// A trigger collider and something it overlaps. When both are triggers the pair is reported once,
// with the older collider as `trigger`.
struct TriggerEvent {
    ColliderId trigger;
    ColliderId other;
    bool operator==(const TriggerEvent&) const = default;
};

// The colliders of a scene and the exact queries over them: ray casts, sphere overlaps and trigger
// overlaps, answered analytically on the world-space shapes (see BoxShape for the rules at edges
// and for rays that start inside).
//
// Two bounding-volume trees over the colliders' boxes keep queries fast: one for static colliders,
// rebuilt whole when they change (see Optimize), and one for the rest, where moving a collider by a
// few centimetres usually costs only a box comparison, and a longer step a refit of the boxes above
// it. A static collider whose shape is changed
// stops being static: it moves to the other tree and takes part in trigger events as a moving one.
//
// Equal answers are ordered by the colliders' age (the order they were added), so every query is
// repeatable. A collider handle that was never issued or has been removed is reported with an
// std::invalid_argument naming the call and the handle.
class PhysicsWorld {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    using TriggerCallback = std::function<void(const TriggerEvent&)>;

    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Colliders

    // Throws std::invalid_argument for a layer outside 0..31 or an unusable shape.
    ColliderId AddCollider(const ColliderDesc& desc);
    // False when the collider was already gone. Its trigger pairs end without an exit event.
    bool RemoveCollider(ColliderId id);
    bool Contains(ColliderId id) const;
    std::size_t colliderCount() const { return count_; }

    // Moves or reshapes a collider; cheap when it stays near where it was.
    void SetShape(ColliderId id, const ColliderShape& shape);
    // The same for a shape the caller has already found usable (ShapeProblem gave nothing), so
    // that a collider re-read every frame is checked once.
    void SetCheckedShape(ColliderId id, const ColliderShape& shape);
    const ColliderShape& GetShape(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    int GetLayer(ColliderId id) const;
    void SetTrigger(ColliderId id, bool isTrigger);
    bool IsTrigger(ColliderId id) const;
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetStatic(ColliderId id, bool isStatic);
    bool IsStatic(ColliderId id) const;
    void SetUser(ColliderId id, void* user);
    void* GetUser(ColliderId id) const;

    // Queries

    // The nearest collider on `layerMask` that the ray meets within maxDistance (inclusive; may be
    // infinite). `direction` need not be unit. A ray with a zero or non-finite direction, a
    // non-finite origin or a negative maxDistance hits nothing. Of hits at the same distance the
    // oldest collider wins.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit) const;

    // The colliders on `layerMask` that a sphere touches, oldest first.
    std::vector<ColliderId> OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;
    // The same into a caller's vector (cleared first), for queries every frame; returns the count.
    std::size_t OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask, std::vector<ColliderId>& results,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) const;

    // Triggers

    // Finds which enabled trigger colliders overlap which enabled colliders now, and reports the
    // pairs that stopped overlapping (onExit, may be empty) and then the pairs that began (onEnter),
    // each in age order. Pairs of two static colliders are left out. Events are gathered before any
    // is delivered, so a handler may add, move or remove colliders; an event whose collider a
    // handler removed is skipped.
    void StepTriggers(const TriggerCallback& onEnter, const TriggerCallback& onExit = {});
    // The pairs overlapping as of the last StepTriggers, in age order.
    const std::vector<TriggerEvent>& triggerPairs() const { return pairs_; }

    // Broadphase

    // Rebuilds the static tree if static colliders were added, moved or removed since the last
    // time, and the moving tree once its colliders have been re-filed as many times as it has
    // leaves (a collider moving a step has its box refitted in place, which counts far less). StepTriggers calls it
    // first, so a world stepped every frame never needs to; call it after loading a map otherwise. Queries are exact
    // either way, only slower before.
    void Optimize();
    const AabbTree& staticTree() const { return trees_[kStaticTree]; }
    const AabbTree& movingTree() const { return trees_[kMovingTree]; }

private:
    struct Slot {
        std::uint32_t serial = 0; // 0 while the slot is free
        ColliderShape shape;
        int layer = 0;
        bool isTrigger = false;
        bool enabled = true;
        bool isStatic = false;
        void* user = nullptr;
        int leaf = AabbTree::kNull; // in a tree while enabled
        int tree = 0;               // which, while in one
    };
    static constexpr int kMovingTree = 0;
    static constexpr int kStaticTree = 1;

    Slot& Get(ColliderId id, const char* operation);
    const Slot& Get(ColliderId id, const char* operation) const;
    ColliderId IdOf(std::uint32_t slot) const { return {slot, slots_[slot].serial}; }
    static std::uint64_t Categories(const Slot& s);
    static float MarginOf(const Slot& s);
    void Link(std::uint32_t slot);
    void Unlink(Slot& s);
    void Changed(int tree) { ++changes_[tree]; }
    template <class Visit>
    void QueryBoth(const Aabb& box, std::uint64_t mask, Visit&& visit) const {
        trees_[kStaticTree].Query(box, mask, visit);
        trees_[kMovingTree].Query(box, mask, visit);
    }
    bool Live(const TriggerEvent& e) const { return Contains(e.trigger) && Contains(e.other); }
    bool InAgeOrder(const TriggerEvent& a, const TriggerEvent& b) const;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_; // reused last-freed first
    std::uint32_t nextSerial_ = 1;
    std::size_t count_ = 0;
    AabbTree trees_[2];
    std::size_t changes_[2] = {0, 0};         // structural changes since each tree was last rebuilt
    std::size_t refits_ = 0;                  // moving leaves refitted in place since then
    std::vector<TriggerEvent> pairs_;         // in age order
    std::vector<std::uint32_t> triggerSlots_; // the slots of trigger colliders, so a step walks those alone
};

} // namespace platform
