#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsWorld.h"

#include <limits>
#include <optional>

namespace platform {

class Collider;
class Physics;
class Rigidbody;

// A setting of a collider (its size, its radius, whether it is a trigger): reads as its value, and
// setting it tells the physics to re-read the collider at the next step, so that colliders nobody
// touches cost nothing.
template <class T>
class ColliderSetting {
public:
    ColliderSetting(Collider* owner, T value) : owner_(owner), value_(value) {}
    ColliderSetting(const ColliderSetting&) = delete;
    ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }
    ColliderSetting& operator=(const T& value);
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    // For reading data before the collider is in the physics (nothing is told).
    T& forLoad() { return value_; }

private:
    Collider* owner_;
    T value_;
};

// The base of the collider components: a shape in its object's space that follows the object's
// transform. While active and enabled it is in the engine's Physics: ray casts and overlaps find
// it (on its object's layer), trigger colliders report what enters them, and a solid collider
// with no rigid body is a fixed obstacle for the bodies that do move. Physics puts it where its
// transform is once a frame (in the physics slot of the frame, or at Physics::SyncTransforms),
// when its transform, its layer or one of its settings changed since.
//
// A collider counts as static while it has no rigid body and has never moved; two static
// colliders raise no trigger events with each other.
//
// A collider made for queries only (hit boxes that follow an animation) stands in the queries and
// triggers but not as an obstacle for the simulated bodies, so moving it costs the simulation
// nothing. Once it belongs to a rigid body it is simulated like any other.
class Collider : public Component, private TransformWatcher {
public:
    ~Collider() override;

    // --- settings (data fields of the same names)
    ColliderSetting<bool> isTrigger{this, false}; // reports what enters it instead of blocking

    // Whether the collider is for queries only (see above); off by default.
    bool queriesOnly() const { return queriesOnly_; }
    void SetQueriesOnly(bool queriesOnly);

    // --- state
    // The rigid body this collider belongs to: the nearest enabled Rigidbody on its object or a
    // parent's, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // The world shape for the transform as it is now.
    ColliderShape worldShape() const;
    Aabb bounds() const { return BoundsOf(worldShape()); }
    // The point of the collider nearest to `position` (the position itself when inside).
    Vector3 ClosestPoint(Vector3 position) const { return platform::ClosestPoint(worldShape(), position); }
    // A ray against this collider alone, as it stands now. Fills the hit's collider and transform.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity());
    // The handle in the physics world while registered (null otherwise).
    ColliderId colliderId() const { return id_; }

    // The world shape on an object at this placement, and the solid a rigid body made of this
    // collider has, at this scale, in its object's space.
    virtual ColliderShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const = 0;
    virtual BodyShape BodyShapeAt(Vector3 scale) const = 0;
    // Puts the collider on the physics' list of those to re-read at the next step (a setting,
    // its transform or its object's layer changed).
    void SettingsChanged();

    // --- hooks
    void Load(Fields& fields) override; // reads isTrigger; the shapes read their own fields too
    void OnEnable() override;           // joins the physics world
    void OnDisable() override;          // leaves it

private:
    friend class Physics;

    void TransformChanged() override { SettingsChanged(); }

    Physics* physics_ = nullptr; // while registered
    ColliderId id_;
    std::size_t index_ = 0;              // in the Physics list
    unsigned attachedEpoch_ = 0;         // Physics' rigid-body epoch when attached_ was found
    Rigidbody* attached_ = nullptr;      // cached attachedRigidbody() for the sync
    std::optional<ColliderShape> shape_; // as last given to the physics world
    int layer_ = 0;
    bool triggerSeen_ = false;
    bool badShapeLogged_ = false;
    bool queriesOnly_ = false;
    bool queued_ = false; // on the physics' list of colliders to re-read
    BodyId fixedBody_;    // the obstacle standing for a solid collider with no rigid body
    BodyShape fixedShape_;
    Vector3 fixedPosition_;
    Quaternion fixedRotation_;
};

template <class T>
ColliderSetting<T>& ColliderSetting<T>::operator=(const T& value) {
    value_ = value;
    owner_->SettingsChanged();
    return *this;
}

} // namespace platform
