#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CapsuleShape.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsHandle.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

// The solid a rigid body is made of, in the body's own space. `center` offsets the solid from the
// body's origin; the body's centre of mass sits at the solid's centre.
struct BodyShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vector3 center;                                   // local offset of the solid
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};            // box
    float radius = 0.5f;                              // sphere, capsule
    float height = 2;                                 // capsule: full length including both caps
    CapsuleDirection direction = CapsuleDirection::Y; // capsule axis

    static BodyShape Box(Vector3 halfExtents, Vector3 center = {});
    static BodyShape Sphere(float radius, Vector3 center = {});
    static BodyShape Capsule(float radius, float height, CapsuleDirection direction = CapsuleDirection::Y,
                             Vector3 center = {});
    bool operator==(const BodyShape&) const = default;
};

// Everything a rigid body starts with.
struct BodyDesc {
    BodyShape shape;
    float mass = 1;           // kilograms; 0 makes a static body (unless kinematic)
    bool isKinematic = false; // moved only by SetPose; pushes dynamic bodies, is never pushed
    bool useGravity = true;
    bool collides = true; // false: moves and falls, but passes through everything
    Vector3 position;     // of the body's origin
    Quaternion rotation = Quaternion::identity();
    float linearDamping = 0; // fraction of velocity lost per second, 0..1
    float angularDamping = 0.05f;
    float friction = 0.5f;
    float restitution = 0;
    // Bodies of two different non-zero contact groups never touch (0: touches every group). A
    // ragdoll takes one group for all its parts: corpses lie through each other instead of
    // piling up in heaps of contacts, while a ragdoll's own limbs still meet.
    std::uint32_t contactGroup = 0;
    void* user = nullptr; // the owner's pointer; the world never touches it
};

enum class JointKind {
    ConeTwist, // a ball joint whose swing is held in a cone and whose twist is limited (shoulders, hips, neck)
    Hinge,     // turns about one axis between two angles (elbows, knees)
};

// The axis a joint is built around and how far it may move, in degrees.
struct JointLimits {
    Vector3 axis{1, 0, 0}; // world space: the twist axis of a cone-twist joint, the axis of a hinge
    float swing1 = 30;     // cone-twist: half-angle of the cone about the first axis across `axis`
    float swing2 = 30;     // cone-twist: half-angle about the second axis across `axis`
    float twist = 20;      // cone-twist: half-angle of turning about `axis`
    float low = -90;       // hinge: least angle
    float high = 90;       // hinge: greatest angle
    // Rounds of the solver spent on the joint a step, at most the world's 10 (0: all of them).
    // A ragdoll's joints need few: a limb a little off its limit for a frame does not show.
    int solverIterations = 0;
};

// Rigid bodies, moved by a physics engine: gravity, contacts with each other and with static
// geometry, impulses and forces, joints for ragdolls. Ray casts and overlaps are not answered here
// (see PhysicsWorld); this world only moves bodies. Runs the same on every machine for the same
// calls in the same order.
//
// A body handle that was never issued or has been removed is reported with an
// std::invalid_argument naming the call; so are unusable sizes, masses and meshes.
class DynamicsWorld {
public:
    DynamicsWorld();
    ~DynamicsWorld();
    DynamicsWorld(const DynamicsWorld&) = delete;
    DynamicsWorld& operator=(const DynamicsWorld&) = delete;

    // World
    void SetGravity(Vector3 gravity); // (0, -9.81, 0) by default
    Vector3 gravity() const;
    // Advances the simulation by exactly dt seconds in one step (no sub-steps, no interpolation).
    // dt <= 0 does nothing.
    void Step(float dt);
    // A contact group no body of this world has had yet (see BodyDesc::contactGroup).
    std::uint32_t NewContactGroup();

    // Bodies
    BodyId AddBody(const BodyDesc& desc);
    BodyId AddStaticBox(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    // Static triangles: three indices per triangle into `vertices`, world space.
    BodyId AddStaticMesh(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices);
    // Also removes the joints attached to the body. False when it was already gone.
    bool RemoveBody(BodyId id);
    bool Contains(BodyId id) const;
    std::size_t bodyCount() const;
    // Distinct solids the bodies are made of (bodies of equal size and kind share one; a box's
    // face data is worked out once for all). Triangle meshes are not counted.
    std::size_t shapeCount() const;
    // Bodies that are moving and simulated now (neither sleeping nor static).
    std::size_t awakeBodyCount() const;
    std::size_t jointCount() const;
    void* GetUser(BodyId id) const;

    // Pose (of the body's origin)
    Vector3 GetPosition(BodyId id) const;
    Quaternion GetRotation(BodyId id) const;
    // Teleports: the body is put there at once, keeping its velocity.
    void SetPose(BodyId id, Vector3 position, Quaternion rotation);
    void SetPosition(BodyId id, Vector3 position);
    void SetRotation(BodyId id, Quaternion rotation);

    // Motion
    Vector3 GetVelocity(BodyId id) const;
    void SetVelocity(BodyId id, Vector3 velocity);
    Vector3 GetAngularVelocity(BodyId id) const; // radians per second, world space
    void SetAngularVelocity(BodyId id, Vector3 angularVelocity);
    void ApplyImpulse(BodyId id, Vector3 impulse);                     // at the centre of mass
    void ApplyImpulse(BodyId id, Vector3 impulse, Vector3 worldPoint); // also spins the body
    void AddForce(BodyId id, Vector3 force, ForceMode mode = ForceMode::Force);
    // A force at a world point: it also turns the body.
    void AddForceAtPosition(BodyId id, Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void SetDamping(BodyId id, float linear, float angular);
    // Whether the body is at rest and left out of the simulation until something touches it.
    bool IsSleeping(BodyId id) const;
    void WakeUp(BodyId id);
    // Stops a dynamic body and leaves it out of the simulation until something touches or pushes
    // it (as if it had come to rest); nothing for static and kinematic bodies.
    void Sleep(BodyId id);
    // Takes a dynamic body and every body joined to it, directly or through others, out of the
    // simulation (a settled corpse): they sleep and their joints leave the world, so they cost
    // next to nothing a step. A body running into one of them, or a velocity, force, impulse or
    // WakeUp on one, brings them all back, joints and all; a pose set meanwhile is kept.
    void Freeze(BodyId id);
    bool IsFrozen(BodyId id) const;
    void SetContactGroup(BodyId id, std::uint32_t group);

    // Kind of body
    float GetMass(BodyId id) const;
    void SetMass(BodyId id, float mass);
    bool IsKinematic(BodyId id) const;
    void SetKinematic(BodyId id, bool isKinematic);
    bool GetUseGravity(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);

    // Joints

    // Joins two bodies at a world point; bodyB may be the null handle to pin bodyA to the world.
    // The bodies of a joint do not collide with each other. Joined bodies may sleep while they
    // still turn at up to 2 rad/s (lone ones: 1): a ragdoll lying still keeps a slight tremble
    // from its joint limits that would otherwise keep it simulated for good.
    JointId AddJoint(BodyId bodyA, BodyId bodyB, Vector3 pivotWorld, JointKind kind, const JointLimits& limits = {});
    bool RemoveJoint(JointId id);
    bool Contains(JointId id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
