#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"

#include <memory>
#include <vector>

namespace platform {

// Walks one agent along paths on a navigation mesh: accelerates up to its speed, follows the
// path's corners, brakes to stop at the destination and turns to face where it goes. It knows no
// objects; a component copies its position and rotation to a transform. Deterministic: the same
// calls with the same steps give the same positions.
class NavAgent {
public:
    explicit NavAgent(std::shared_ptr<const NavMesh> mesh = nullptr);

    // Settings, read every Update.
    float speed = 3.5f;            // top speed (m/s)
    float angularSpeed = 120.0f;   // turning speed (degrees/s)
    float acceleration = 8.0f;     // speeding up and braking (m/s²)
    float stoppingDistance = 0.0f; // stops this far before the destination
    bool autoBraking = true;       // slows down to stop at the destination instead of halting at speed
    bool isStopped = false;        // brakes and holds still, keeping the path to resume it

    // The mesh. Changing it drops the path; the agent stays where it is until Warp.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);
    const std::shared_ptr<const NavMesh>& navMesh() const { return mesh_; }

    // Disabled, the agent neither moves nor takes destinations; disabling drops its path and speed.
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // Moves the agent at once to the mesh point nearest `position` (within the mesh's snap
    // distance) and drops its path. Without a mesh point near it the agent is placed at `position`
    // off the mesh, and false is returned.
    bool Warp(Vector3 position);
    // Sets the facing; turning then goes on from here.
    void SetRotation(Quaternion rotation) { rotation_ = rotation.normalized(); }

    // Plans a path from where the agent is. A destination that cannot be reached gives a partial
    // path to the nearest reachable point. Returns false, keeping the current path, when the agent
    // is disabled, off the mesh or the destination is too far off the mesh.
    bool SetDestination(Vector3 target);
    void ResetPath();

    // Moves the agent by one step of dt seconds.
    void Update(float dt);

    // State.
    Vector3 position() const { return position_; }
    Quaternion rotation() const { return rotation_; }
    Vector3 velocity() const { return velocity_; }
    // The end of the current path (the nearest reachable point for a partial path).
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    NavPathStatus pathStatus() const { return pathStatus_; }
    // Corners still ahead, the next one first.
    std::vector<Vector3> corners() const;
    // Distance along the path still to go; after arriving, what was left (at most stoppingDistance);
    // 0 with no path planned.
    float remainingDistance() const { return remainingDistance_; }
    bool isOnNavMesh() const { return onMesh_; }

private:
    float PathLength() const;
    // Walks `distance` along the corners; returns the direction of the last leg walked.
    Vector3 Advance(float distance);
    void Arrive();
    void Turn(Vector3 direction, float dt);

    std::shared_ptr<const NavMesh> mesh_;
    bool enabled_ = true;
    bool onMesh_ = false;
    Vector3 position_;     // on the surface
    Vector3 linePosition_; // on the path's straight lines, which the walk follows
    Quaternion rotation_;
    Vector3 velocity_;
    float currentSpeed_ = 0; // along the path
    Vector3 destination_;
    bool hasPath_ = false;
    NavPathStatus pathStatus_ = NavPathStatus::PathInvalid;
    std::vector<Vector3> path_; // corners; path_[next_] is the one being walked to
    NavPath scratchPath_;       // where a new path is found
    std::size_t next_ = 0;
    float remainingDistance_ = 0;
};

} // namespace platform
