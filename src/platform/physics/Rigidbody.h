#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsHandle.h"

#include <cstdint>
#include <vector>

namespace platform {

class Collider;
class Physics;

// Puts its object under the physics simulation: gravity, contacts, forces. Its solid is the first
// collider on the same object (a trigger collider makes a body that passes through everything;
// with none it is a small sphere that does). Colliders on child objects move with it but are not
// part of its solid.
//
// Each frame, in the physics slot: a transform moved from outside (or any kinematic body's) puts
// the body there, the simulation steps by the frame's scaled time, and each dynamic body writes
// its pose back to its transform. A kinematic body is moved only through its transform; it pushes
// dynamic bodies and is never pushed.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // --- settings (data fields of the same names; read by the body at every physics step and
    // before every call below)
    float mass = 1;            // kilograms, above 0
    float drag = 0;            // fraction of velocity lost per second, 0..1
    float angularDrag = 0.05f; // the same for spin
    bool useGravity = true;
    bool isKinematic = false;
    // Bodies of two different non-zero groups never touch (see DynamicsWorld::NewContactGroup).
    std::uint32_t contactGroup = 0;

    // --- motion
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const; // radians per second
    void SetAngularVelocity(Vector3 angularVelocity);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // An impulse-like push at a world point, which also spins the body (Force and Acceleration
    // act over the next step, Impulse and VelocityChange at once).
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    // Stops the body and lets it sleep until something touches or pushes it.
    void Sleep();
    // Takes the body and the bodies joined to it out of the simulation until a push, a velocity
    // or WakeUp on one of them (see DynamicsWorld::Freeze). It reads as sleeping meanwhile.
    void Freeze();
    bool IsFrozen() const;
    // The body's pose, which the transform shows after each physics step.
    Vector3 position() const;
    Quaternion rotation() const;
    // Puts the transform where the body is when it is further off than the tolerances (metres,
    // degrees), the way the physics step does: the physics does not take this for a move from
    // outside, so a body at rest may go to sleep. Nothing without a body.
    void MoveTransformToBody(float positionTolerance = 0, float angleTolerance = 0);
    // The body in the dynamics world while enabled (for joints); null otherwise.
    BodyId bodyId() const { return body_; }

    // --- hooks
    void Load(Fields& fields) override;
    void OnEnable() override;  // the body appears where the transform is
    void OnDisable() override; // the body goes (its velocity is kept for when it comes back)

private:
    friend class Physics;

    // Brings the body up to the settings and the solid of the object's collider.
    void Push();

    Physics* physics_ = nullptr;       // while enabled
    std::vector<Collider*> colliders_; // on its object, as of collidersVersion_ of the hierarchy
    std::uint64_t collidersVersion_ = 0;
    BodyId body_;
    std::size_t index_ = 0; // in the Physics list
    BodyShape shape_;
    bool collides_ = true;
    unsigned writtenVersion_ = 0; // the transform's version when the body last wrote or read it
    Vector3 keptVelocity_;
    Vector3 keptAngularVelocity_;
    // Settings as the body has them.
    float bodyMass_ = 0;
    float bodyDrag_ = -1;
    float bodyAngularDrag_ = -1;
    bool bodyUseGravity_ = true;
    bool bodyKinematic_ = false;
    std::uint32_t bodyContactGroup_ = 0;
};

} // namespace platform
