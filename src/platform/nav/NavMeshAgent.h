#pragma once

#include "platform/math/Vector3.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/Component.h"

#include <memory>

namespace platform {

// Moves its object over the scene's navigation mesh (from NavMeshSurface): give it a destination
// and each Update walks it along the path, writing the transform's position and, unless told
// not to, its rotation. Moving the transform from outside (a spawn point, a teleport) puts the
// agent there, on the mesh, and drops its path. Disabling the component drops the path; enabling
// it again puts the agent on the mesh where its object stands.
class NavMeshAgent : public Component {
public:
    // --- settings (data fields of the same names)
    float speed = 3.5f;            // top speed (m/s)
    float angularSpeed = 120.0f;   // turning speed (degrees/s)
    float acceleration = 8.0f;     // speeding up and braking (m/s²)
    float stoppingDistance = 0.0f; // stops this far before the destination
    bool autoBraking = true;       // slows down to stop at the destination
    // The agent's size. The scene's mesh is built for one size (NavMeshSurface::settings), which
    // is what keeps it off walls; these describe the agent for the game.
    float radius = 0.4f;
    float height = 1.8f;
    bool updateRotation = true; // turns the object to face where it walks
    bool isStopped = false;     // brakes and holds still, keeping the path

    // --- orders
    // Plans a path from where the object stands; false when there is no mesh, the agent is off it
    // or the destination is too far from it (the current path is kept then).
    bool SetDestination(Vector3 target);
    void ResetPath();
    // Puts the agent and its object at the mesh point nearest to `position`.
    bool Warp(Vector3 position);

    // --- state
    Vector3 destination() const { return agent_.destination(); }
    Vector3 velocity() const { return agent_.velocity(); }
    float remainingDistance() const { return agent_.remainingDistance(); }
    bool hasPath() const { return agent_.hasPath(); }
    NavPathStatus pathStatus() const { return agent_.pathStatus(); }
    bool isOnNavMesh() const { return agent_.isOnNavMesh(); }
    const std::shared_ptr<const NavMesh>& navMesh() const { return agent_.navMesh(); }

    // --- hooks
    void Load(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    // Walks one frame of scaled time.
    void Update() override;

private:
    // Copies the settings in and follows a rebuilt mesh or a transform moved from outside.
    void Sync();
    void WriteTransform();

    NavAgent agent_;
    bool placed_ = false; // the agent stands where the transform was last seen
    unsigned meshVersion_ = 0;
    bool hasMeshVersion_ = false;
    Vector3 lastPosition_; // the transform's position as this component last saw or set it
};

} // namespace platform
