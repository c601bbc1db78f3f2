#pragma once

#include <vector>

#include "platform/kits/fps/FpsLayers.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class Camera;
class Collider;
class MobileInput;

// Walks and turns the first-person player. It sits on the player's root object, whose position
// is the centre of an upright capsule (`height` tall, caps included, `radius` wide; the feet are
// height / 2 below the origin). The body turns about Y (yaw); the camera, a child, turns about
// its X (pitch, clamped between minPitch and maxPitch).
//
// Every Update (with the MobileInput on the same object polled first, if any): the look input
// turns the view; the horizontal velocity moves towards the move input × walkSpeed by
// `acceleration` (× airControl off the ground); gravity pulls; then the capsule moves by
// velocity × dt in steps of at most half its radius, each step pushed out of the solid
// colliders it overlaps (not triggers, not the player's own, only layers in collisionMask). A
// push from a surface no steeper than slopeLimit lifts the body straight up and makes it stand
// on the ground; any other push slides it along the surface. Velocity into a surface is
// removed. All of it is plain geometry over the colliders, so runs repeat exactly.
//
// Data: "walkSpeed" (4.5), "acceleration" (30), "airControl" (0.3), "gravity" (20), "maxFallSpeed"
// (40), "slopeLimit" (50), "radius" (0.4), "height" (2), "skinWidth" (0.02), "collisionMask"
// (FpsLayers::kPlayerCollisionMask), "minPitch" (-80), "maxPitch" (80), "recoilRecovery" (10),
// "camera" (path of the object with the camera; the first camera below otherwise).
class PlayerController : public Component {
public:
    // --- data: moving
    float walkSpeed = 4.5f;  // metres per second at full input
    float acceleration = 30; // metres per second², on the ground
    float airControl = 0.3f; // share of the acceleration in the air
    float gravity = 20;      // metres per second²
    float maxFallSpeed = 40; // metres per second
    float slopeLimit = 50;   // degrees: steeper surfaces are walls
    // --- data: the body
    float radius = 0.4f;
    float height = 2;
    float skinWidth = 0.02f; // surfaces this close count as touched
    int collisionMask = FpsLayers::kPlayerCollisionMask;
    // --- data: looking
    float minPitch = -80;      // degrees, looking up
    float maxPitch = 80;       // degrees, looking down
    float recoilRecovery = 10; // degrees per second the recoil kick settles back

    // --- input
    // The walking direction in the body's frame (x right, y forward); longer than 1 is cut to 1.
    void SetMoveInput(Vector2 axes);
    Vector2 moveInput() const { return moveInput_; }
    // Turns the view: yaw to the right and pitch upwards, in degrees.
    void Look(float yawRight, float pitchUp);
    // Sets the view: yaw about Y and pitch (the camera's X angle; positive looks down).
    void SetLookAngles(float yaw, float pitch);
    // Kicks the view up (and sideways) by a shot; it settles back at recoilRecovery.
    void AddRecoil(float up, float side);

    // --- state
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    Vector2 recoilKick() const { return kick_; }
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 velocity) { velocity_ = velocity; }
    bool isGrounded() const { return grounded_; }
    // The surfaces touched by the last move: their outward normals.
    const std::vector<Vector3>& contactNormals() const { return contacts_; }
    Camera* camera() const;
    Transform* cameraTransform() const;

    // Moves the body by a displacement, pushed out of and sliding along the colliders. Updates
    // isGrounded and contactNormals.
    void Move(Vector3 displacement);

    void Load(Fields& fields) override;
    void Awake() override;
    void Update() override;

private:
    struct Segment {
        Vector3 a, b;
    };
    Segment CoreAt(Vector3 position) const;
    // The solid colliders the capsule may meet moving `reach` from `position`, into candidates_.
    void FindCandidates(Vector3 position, float reach);
    void Resolve(Vector3& position, const std::vector<Collider*>& candidates);
    void ApplyLook();
    void ReadPlacement();

    Ref<Camera> camera_;
    Ref<MobileInput> input_;
    Vector2 moveInput_;
    Vector3 velocity_;
    float yaw_ = 0;
    float pitch_ = 0;
    Vector2 kick_; // x up, y to the right, degrees
    bool grounded_ = false;
    std::vector<Vector3> contacts_;
    std::vector<Collider*> candidates_; // kept between moves so a move does not allocate
    bool placementKnown_ = false;
    Quaternion writtenBody_; // the body's rotation as last written here, to notice someone else turning it
};

} // namespace platform
