#include "platform/kits/fps/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace platform {
namespace {

constexpr int kResolvePasses = 4;
constexpr int kClosestPointRounds = 10;
constexpr int kMostSteps = 64;

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    if (len2 <= 1e-12f) return a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// The nearest points of a segment and a convex collider, by alternating projections (exact for
// the boxes, spheres and capsules colliders are made of, when they do not overlap the segment).
void ClosestPair(Vector3 a, Vector3 b, const Collider& c, Vector3& onSegment, Vector3& onCollider) {
    Vector3 p = (a + b) * 0.5f;
    Vector3 q = c.ClosestPoint(p);
    for (int i = 0; i < kClosestPointRounds; ++i) {
        const Vector3 next = ClosestOnSegment(a, b, q);
        if ((next - p).sqrMagnitude() < 1e-12f) break;
        p = next;
        q = c.ClosestPoint(p);
    }
    onSegment = p;
    onCollider = q;
}

// The way out of a collider for a point inside it, and how deep the point is.
Vector3 WayOut(const Collider& c, Vector3 p, float& depth) {
    const ColliderShape shape = c.worldShape();
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        const Vector3 local = box->rotation.inverse() * (p - box->center);
        int axis = 1; // ties go up, so a body sunk into a floor comes out on top
        float best = box->halfExtents.y - std::fabs(local.y);
        for (int i : {0, 2}) {
            const float d = box->halfExtents[i] - std::fabs(local[i]);
            if (d < best) {
                best = d;
                axis = i;
            }
        }
        Vector3 n;
        n[axis] = local[axis] < 0 ? -1.0f : 1.0f;
        depth = std::max(best, 0.0f);
        return box->rotation * n;
    }
    depth = 0;
    const Vector3 away = p - c.bounds().center();
    return away.sqrMagnitude() > 1e-10f ? away.normalized() : Vector3::up();
}

float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

} // namespace

void PlayerController::Load(Fields& f) {
    f.GetAtLeast("walkSpeed", walkSpeed, 0);
    f.GetAtLeast("acceleration", acceleration, 0);
    f.GetAtLeast("airControl", airControl, 0);
    f.GetAtLeast("gravity", gravity, 0);
    f.GetAtLeast("maxFallSpeed", maxFallSpeed, 0);
    f.GetRange("slopeLimit", slopeLimit, 0, 90);
    f.GetAbove("radius", radius, 0);
    f.Get("height", height);
    f.RequireAtLeast("height", height, 2 * radius, "twice the radius");
    f.GetAtLeast("skinWidth", skinWidth, 0);
    f.Get("collisionMask", collisionMask);
    f.Get("minPitch", minPitch);
    f.Get("maxPitch", maxPitch);
    f.GetAtLeast("recoilRecovery", recoilRecovery, 0);
    f.Get("camera", camera_);
    if (!(minPitch <= maxPitch) || minPitch < -90 || maxPitch > 90) {
        f.Fail("minPitch", "the pitch range must lie within -90 to 90 with minPitch <= maxPitch");
    }
}

void PlayerController::Awake() { ReadPlacement(); }

Camera* PlayerController::camera() const {
    if (Camera* c = camera_.get()) return c;
    return gameObject().GetComponentInChildren<Camera>(true);
}

Transform* PlayerController::cameraTransform() const {
    Camera* c = camera();
    return c ? &c->transform() : nullptr;
}

void PlayerController::SetMoveInput(Vector2 axes) {
    if (!std::isfinite(axes.x) || !std::isfinite(axes.y)) axes = {};
    moveInput_ = axes.magnitude() > 1 ? axes.normalized() : axes;
}

void PlayerController::Look(float yawRight, float pitchUp) {
    if (!std::isfinite(yawRight) || !std::isfinite(pitchUp)) return;
    ReadPlacement();
    yaw_ = WrapDegrees(yaw_ + yawRight);
    pitch_ = std::clamp(pitch_ - pitchUp, minPitch, maxPitch);
    ApplyLook();
}

void PlayerController::SetLookAngles(float yaw, float pitch) {
    if (!std::isfinite(yaw) || !std::isfinite(pitch)) return;
    ReadPlacement();
    yaw_ = WrapDegrees(yaw);
    pitch_ = std::clamp(pitch, minPitch, maxPitch);
    ApplyLook();
}

void PlayerController::AddRecoil(float up, float side) {
    if (!std::isfinite(up) || !std::isfinite(side)) return;
    kick_ += Vector2{up, side};
}

void PlayerController::ReadPlacement() {
    // Someone else turned the body (a spawn point copied onto the player): take its heading.
    const Quaternion body = transform().localRotation();
    if (!placementKnown_ || !(body == writtenBody_)) {
        yaw_ = WrapDegrees(body.eulerAngles().y);
        placementKnown_ = true;
        transform().SetLocalRotation(Quaternion::Euler(0, yaw_, 0));
        writtenBody_ = transform().localRotation();
    }
}

void PlayerController::ApplyLook() {
    transform().SetLocalRotation(Quaternion::Euler(0, yaw_, 0));
    writtenBody_ = transform().localRotation();
    if (Transform* cam = cameraTransform(); cam && cam != &transform()) {
        const float shownPitch = std::clamp(pitch_ - kick_.x, -90.0f, 90.0f);
        cam->SetLocalRotation(Quaternion::Euler(shownPitch, kick_.y, 0));
    }
}

PlayerController::Segment PlayerController::CoreAt(Vector3 position) const {
    const float half = std::max(height * 0.5f - radius, 0.0f);
    return {position - Vector3::up() * half, position + Vector3::up() * half};
}

void PlayerController::FindCandidates(Vector3 position, float reach) {
    Physics::OverlapSphere(engine(), position, height * 0.5f + skinWidth + reach, candidates_, collisionMask);
    std::erase_if(candidates_, [&](Collider* c) { return c->isTrigger || c->transform().IsChildOf(transform()); });
}

void PlayerController::Resolve(Vector3& position, const std::vector<Collider*>& candidates) {
    const float groundCos = std::cos(slopeLimit * Mathf::Deg2Rad);
    for (int pass = 0; pass < kResolvePasses; ++pass) {
        bool pushed = false;
        for (Collider* c : candidates) {
            const Segment core = CoreAt(position);
            Vector3 p, q;
            ClosestPair(core.a, core.b, *c, p, q);
            const Vector3 delta = p - q;
            const float dist = delta.magnitude();
            if (dist >= radius + skinWidth) continue;
            Vector3 normal;
            float penetration = radius - dist;
            if (dist > 1e-5f) {
                normal = delta / dist;
            } else {
                float depth = 0;
                normal = WayOut(*c, p, depth);
                penetration = radius + depth;
            }
            const bool ground = normal.y >= groundCos - 1e-4f;
            if (ground) grounded_ = true;
            const bool known = std::any_of(contacts_.begin(), contacts_.end(),
                                           [&](Vector3 n) { return (n - normal).sqrMagnitude() < 1e-6f; });
            if (!known) contacts_.push_back(normal);
            if (penetration <= 0) continue;
            // Standing on a slope lifts straight up, so the body does not creep down it.
            position += ground ? Vector3::up() * (penetration / normal.y) : normal * penetration;
            pushed = true;
        }
        if (!pushed) break;
    }
}

void PlayerController::Move(Vector3 displacement) {
    contacts_.clear();
    grounded_ = false;
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z)) return;
    Vector3 position = transform().position();
    const float length = displacement.magnitude();
    const float stepLength = std::max(radius * 0.5f, 1e-3f);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, kMostSteps);
    FindCandidates(position, length);
    const Vector3 step = displacement / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        position += step;
        Resolve(position, candidates_);
    }
    transform().SetPosition(position);
}

void PlayerController::Update() {
    const float dt = engine().time().deltaTime;
    if (!input_) input_ = GetComponent<MobileInput>();
    if (MobileInput* in = input_.get(); in && in->isActiveAndEnabled()) in->Poll();
    ReadPlacement();

    const float settle = recoilRecovery * dt;
    const float kick = kick_.magnitude();
    kick_ = kick <= settle || kick <= 0 ? Vector2{} : kick_ * ((kick - settle) / kick);
    ApplyLook();
    if (dt <= 0) return;

    const Quaternion heading = Quaternion::Euler(0, yaw_, 0);
    const Vector3 wish =
        (heading * Vector3::right() * moveInput_.x + heading * Vector3::forward() * moveInput_.y) * walkSpeed;
    const Vector3 flat{velocity_.x, 0, velocity_.z};
    const Vector3 moved = Vector3::MoveTowards(flat, wish, acceleration * (grounded_ ? 1.0f : airControl) * dt);
    velocity_ = {moved.x, std::max(velocity_.y - gravity * dt, -maxFallSpeed), moved.z};

    Move(velocity_ * dt);

    const float groundCos = std::cos(slopeLimit * Mathf::Deg2Rad);
    for (const Vector3& n : contacts_) {
        if (n.y >= groundCos - 1e-4f) {
            velocity_.y = std::max(velocity_.y, 0.0f);
            continue;
        }
        const float into = Vector3::Dot(velocity_, n);
        if (into < 0) velocity_ -= n * into;
    }
}

} // namespace platform
