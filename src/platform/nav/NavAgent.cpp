#include "platform/nav/NavAgent.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Closer than this to the stopping point counts as there.
constexpr float kArriveEpsilon = 1e-4f;

} // namespace

NavAgent::NavAgent(std::shared_ptr<const NavMesh> mesh) : mesh_(std::move(mesh)) {}

void NavAgent::SetNavMesh(std::shared_ptr<const NavMesh> mesh) {
    mesh_ = std::move(mesh);
    onMesh_ = false;
    ResetPath();
}

void NavAgent::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) ResetPath();
}

bool NavAgent::Warp(Vector3 position) {
    ResetPath();
    const auto onMesh = mesh_ ? mesh_->SamplePosition(position, mesh_->settings().snapDistance) : std::nullopt;
    position_ = onMesh.value_or(position);
    linePosition_ = position_;
    onMesh_ = onMesh.has_value();
    return onMesh_;
}

bool NavAgent::SetDestination(Vector3 target) {
    if (!enabled_ || !mesh_) return false;
    NavPath& path = scratchPath_;
    mesh_->CalculatePath(position_, target, path);
    if (path.status == NavPathStatus::PathInvalid || path.corners.empty()) return false;
    onMesh_ = true;
    pathStatus_ = path.status;
    destination_ = path.corners.back();
    path_.swap(path.corners); // both lists keep their storage for the next paths
    // The first corner is where the agent stands; walk from the exact position to the next.
    next_ = 1;
    linePosition_ = position_;
    hasPath_ = true;
    remainingDistance_ = PathLength();
    return true;
}

void NavAgent::ResetPath() {
    hasPath_ = false;
    path_.clear();
    next_ = 0;
    pathStatus_ = NavPathStatus::PathInvalid;
    currentSpeed_ = 0;
    velocity_ = Vector3::zero();
    remainingDistance_ = 0;
    linePosition_ = position_;
}

std::vector<Vector3> NavAgent::corners() const {
    if (!hasPath_ || next_ >= path_.size()) return {};
    return {path_.begin() + static_cast<std::ptrdiff_t>(next_), path_.end()};
}

float NavAgent::PathLength() const {
    float length = 0;
    Vector3 from = linePosition_;
    for (std::size_t i = next_; i < path_.size(); ++i) {
        length += Vector3::Distance(from, path_[i]);
        from = path_[i];
    }
    return length;
}

void NavAgent::Update(float dt) {
    if (!enabled_ || !hasPath_ || !std::isfinite(dt) || dt <= 0) return;
    const float toStop = std::max(0.0f, PathLength() - std::max(0.0f, stoppingDistance));
    if (toStop <= kArriveEpsilon) {
        Arrive();
        return;
    }
    const float accel = std::isfinite(acceleration) ? std::max(0.0f, acceleration) : 0.0f;
    float target = isStopped || !std::isfinite(speed) ? 0.0f : std::max(0.0f, speed);
    float v = Mathf::MoveTowards(currentSpeed_, target, accel * dt);
    if (autoBraking) {
        // The fastest speed from which braking at `accel`, step by step, still stops in time:
        // v with v² = 2·accel·(toStop − v·dt).
        const float a = accel * dt;
        v = std::min(v, std::sqrt(a * a + 2.0f * accel * toStop) - a);
    }
    currentSpeed_ = v;

    const float step = std::min(v * dt, toStop);
    velocity_ = Advance(step) * v;

    // Ramps and steps between corners: stand on the surface rather than on the straight line.
    position_ = linePosition_;
    if (const auto h = mesh_ ? mesh_->SurfaceHeight(linePosition_, mesh_->settings().agentHeight) : std::nullopt)
        position_.y = *h;

    if (next_ < path_.size()) Turn(path_[next_] - linePosition_, dt);
    remainingDistance_ = PathLength();
    if (step >= toStop) Arrive();
}

Vector3 NavAgent::Advance(float distance) {
    Vector3 direction;
    while (distance > 0 && next_ < path_.size()) {
        const Vector3 to = path_[next_] - linePosition_;
        const float length = to.magnitude();
        if (length > 0) direction = to / length;
        if (length <= distance) {
            linePosition_ = path_[next_];
            distance -= length;
            ++next_;
        } else {
            linePosition_ += direction * distance;
            distance = 0;
        }
    }
    return direction;
}

void NavAgent::Arrive() {
    remainingDistance_ = PathLength();
    hasPath_ = false;
    path_.clear();
    next_ = 0;
    currentSpeed_ = 0;
    velocity_ = Vector3::zero();
}

void NavAgent::Turn(Vector3 direction, float dt) {
    direction.y = 0;
    if (direction.sqrMagnitude() < 1e-8f) return;
    const float maxDegrees = std::isfinite(angularSpeed) ? std::max(0.0f, angularSpeed) * dt : 0.0f;
    rotation_ = Quaternion::RotateTowards(rotation_, Quaternion::LookRotation(direction), maxDegrees);
}

} // namespace platform
