#include "platform/nav/NavMeshAgent.h"

#include "platform/engine/Engine.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/object/Fields.h"

namespace platform {

void NavMeshAgent::Load(Fields& f) {
    f.GetAtLeast("speed", speed, 0);
    f.GetAtLeast("angularSpeed", angularSpeed, 0);
    f.GetAtLeast("acceleration", acceleration, 0);
    f.GetAtLeast("stoppingDistance", stoppingDistance, 0);
    f.GetAtLeast("radius", radius, 0);
    f.GetAbove("height", height, 0);
    f.Get("autoBraking", autoBraking);
    f.Get("updateRotation", updateRotation);
    f.Get("isStopped", isStopped);
}

void NavMeshAgent::OnEnable() {
    agent_.SetEnabled(true);
    placed_ = false;
}

void NavMeshAgent::OnDisable() {
    agent_.SetEnabled(false);
    placed_ = false;
}

void NavMeshAgent::Sync() {
    NavMeshSurface& surface = engine().Get<NavMeshSurface>();
    auto mesh = surface.navMesh();
    if (!hasMeshVersion_ || surface.version() != meshVersion_) {
        agent_.SetNavMesh(std::move(mesh));
        meshVersion_ = surface.version();
        hasMeshVersion_ = true;
        placed_ = false;
    }
    agent_.speed = speed;
    agent_.angularSpeed = angularSpeed;
    agent_.acceleration = acceleration;
    agent_.stoppingDistance = stoppingDistance;
    agent_.autoBraking = autoBraking;
    agent_.isStopped = isStopped;

    const Vector3 position = transform().position();
    if (!placed_ || position != lastPosition_) {
        agent_.Warp(position);
        lastPosition_ = position;
        placed_ = true;
    }
    // Turning goes on from wherever the object faces now.
    agent_.SetRotation(transform().rotation());
}

void NavMeshAgent::WriteTransform() {
    Transform& t = transform();
    if (agent_.position() != lastPosition_) t.SetPosition(agent_.position());
    if (updateRotation) t.SetRotation(agent_.rotation());
    lastPosition_ = t.position();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) return false;
    Sync();
    return agent_.SetDestination(target);
}

void NavMeshAgent::ResetPath() { agent_.ResetPath(); }

bool NavMeshAgent::Warp(Vector3 position) {
    Sync();
    const bool onMesh = agent_.Warp(position);
    WriteTransform();
    return onMesh;
}

void NavMeshAgent::Update() {
    Sync();
    agent_.Update(engine().time().deltaTime);
    WriteTransform();
}

} // namespace platform
