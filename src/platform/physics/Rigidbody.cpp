/*
 * Keeps a body in the DynamicsWorld in line with a component's settings and with its object's
 * first enabled collider. Push does this by comparing what is wanted with what was last sent: it
 * sends the differences, or replaces the body when its solid has changed. Calls that set
 * velocities or add forces run Push first, so they act on an up-to-date body. While there is no
 * body, velocities wait in the component for the next one. MoveTransformToBody carries the pose
 * the other way and notes the transform's version, so that a sleeping, untouched body can be
 * skipped.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {

// The solid of a body whose object has no collider: small, and it passes through everything.
const BodyShape kNoColliderShape = BodyShape::Sphere(0.05f);

} // namespace

// Physics lists its bodies by plain pointer, so one that is still registered has to leave before
// its memory goes.
Rigidbody::~Rigidbody() {
    if (physics_) physics_->Unregister(*this);
}

// Only lower bounds are given here; the upper bound of 1 on both drags is applied in Push.
void Rigidbody::Load(Fields& fields) {
    fields.GetAbove("mass", mass, 0);
    fields.GetAtLeast("drag", drag, 0);
    fields.GetAtLeast("angularDrag", angularDrag, 0);
    fields.Get("useGravity", useGravity);
    fields.Get("isKinematic", isKinematic);
}

void Rigidbody::OnEnable() { engine().Get<Physics>().Register(*this); }

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

// The settings are plain fields, so a change is noticed here by comparison and not when it is
// made; calling again with nothing changed sends nothing. It can end with no body when the world
// refuses one, which is why callers test body_ again afterwards.
void Rigidbody::Push() {
    if (!physics_) return;
    DynamicsWorld& world = physics_->dynamics();
    // The object's colliders are looked up again only when its components may have changed.
    const std::uint64_t version = engine().hierarchyVersion();
    if (version != collidersVersion_) {
        gameObject().GetComponents(colliders_);
        collidersVersion_ = version;
    }
    // The first enabled collider alone gives the body its solid. The enabled flags are read on
    // each call, because the cached list records which colliders exist and not their state.
    Collider* solid = nullptr;
    for (Collider* c : colliders_) {
        if (c->enabled()) {
            solid = c;
            break;
        }
    }
    // The shape is taken at the object's present scale, so rescaling can lead to a new body below.
    // A trigger still lends its shape, but the body then collides with nothing.
    const BodyShape shape = solid ? solid->BodyShapeAt(transform().lossyScale()) : kNoColliderShape;
    const bool collides = solid && !solid->isTrigger;

    float wantedMass = mass;
    // The negated test also catches NaN. If 2 was last sent and mass is set to -1, mass goes back
    // to 2; writing the field back means the error is logged once and not on each call.
    if (!(wantedMass > 0) || !std::isfinite(wantedMass)) {
        Log::Error(gameObject().path() + " Rigidbody: mass must be above 0, keeping the last one");
        wantedMass = bodyMass_ > 0 ? bodyMass_ : 1;
        mass = wantedMass;
    }
    // A drag of 1.5 counts as 1, and one that is not finite falls back to a fixed value. Unlike
    // mass, the fields themselves are left as they were set.
    const float wantedDrag = std::isfinite(drag) ? std::clamp(drag, 0.0f, 1.0f) : 0.0f;
    const float wantedAngularDrag = std::isfinite(angularDrag) ? std::clamp(angularDrag, 0.0f, 1.0f) : 0.05f;

    if (!body_ || shape != shape_ || collides != collides_) {
        // A new solid needs a new body; it keeps the old one's motion.
        if (body_) {
            // The motion is read before the body goes, since its handle is of no use afterwards.
            // Clearing the handle matters if AddBody then throws: velocity() falls back to the
            // kept values.
            keptVelocity_ = world.GetVelocity(body_);
            keptAngularVelocity_ = world.GetAngularVelocity(body_);
            world.RemoveBody(body_);
            body_ = {};
        }
        BodyDesc desc;
        desc.shape = shape;
        desc.mass = wantedMass;
        desc.isKinematic = isKinematic;
        desc.useGravity = useGravity;
        desc.collides = collides;
        desc.position = transform().position();
        desc.rotation = transform().rotation();
        desc.linearDamping = wantedDrag;
        desc.angularDamping = wantedAngularDrag;
        desc.contactGroup = contactGroup;
        desc.user = this;
        // When this throws, body_ is still null, so the next Push comes back to this branch and
        // tries again.
        try {
            body_ = world.AddBody(desc);
        } catch (const std::invalid_argument& e) {
            // A transform or a collider gone bad (not a finite number): no body until it mends.
            Log::Error(gameObject().path() + " Rigidbody: " + e.what());
            return;
        }
        // The copies are noted only once the body exists, so they describe what the world really
        // holds.
        shape_ = shape;
        collides_ = collides;
        bodyMass_ = wantedMass;
        bodyDrag_ = wantedDrag;
        bodyAngularDrag_ = wantedAngularDrag;
        bodyUseGravity_ = useGravity;
        bodyKinematic_ = isKinematic;
        bodyContactGroup_ = contactGroup;
        // The body was made at the transform's pose, so this version counts as already in step.
        writtenVersion_ = transform().version();
        if (!isKinematic) {
            world.SetVelocity(body_, keptVelocity_);
            world.SetAngularVelocity(body_, keptAngularVelocity_);
        }
        return;
    }
    if (wantedMass != bodyMass_) {
        world.SetMass(body_, wantedMass);
        bodyMass_ = wantedMass;
    }
    // The clamped values are compared, so raising drag from 1.5 to 2 sends nothing. One call sets
    // both dampings, so a change in either sends both.
    if (wantedDrag != bodyDrag_ || wantedAngularDrag != bodyAngularDrag_) {
        world.SetDamping(body_, wantedDrag, wantedAngularDrag);
        bodyDrag_ = wantedDrag;
        bodyAngularDrag_ = wantedAngularDrag;
    }
    if (useGravity != bodyUseGravity_) {
        world.SetUseGravity(body_, useGravity);
        bodyUseGravity_ = useGravity;
    }
    if (contactGroup != bodyContactGroup_) {
        world.SetContactGroup(body_, contactGroup);
        bodyContactGroup_ = contactGroup;
    }
    if (isKinematic != bodyKinematic_) {
        world.SetKinematic(body_, isKinematic);
        bodyKinematic_ = isKinematic;
        // Let go, it starts from where its object stands.
        world.SetPose(body_, transform().position(), transform().rotation());
        writtenVersion_ = transform().version();
    }
}

Vector3 Rigidbody::velocity() const { return body_ ? physics_->dynamics().GetVelocity(body_) : keptVelocity_; }

// A velocity set while there is no body is kept, and Push gives it to the next body unless that
// one is kinematic.
void Rigidbody::SetVelocity(Vector3 v) {
    if (!body_) {
        keptVelocity_ = v;
        return;
    }
    // Push may swap the body for a new one, so it has to run first; otherwise the velocity could
    // go to a body about to be replaced.
    Push();
    if (body_) physics_->dynamics().SetVelocity(body_, v);
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? physics_->dynamics().GetAngularVelocity(body_) : keptAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (!body_) {
        keptAngularVelocity_ = v;
        return;
    }
    Push();
    if (body_) physics_->dynamics().SetAngularVelocity(body_, v);
}

// With no body the force is dropped, not kept as a velocity would be. Push comes first so that a
// mass set just before is the one the force meets.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!body_) return;
    Push();
    if (body_) physics_->dynamics().AddForce(body_, force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!body_) return;
    Push();
    if (body_) physics_->dynamics().AddForceAtPosition(body_, force, position, mode);
}

// No body counts as asleep, whereas IsFrozen answers false for the same case.
bool Rigidbody::IsSleeping() const { return body_ ? physics_->dynamics().IsSleeping(body_) : true; }

void Rigidbody::WakeUp() {
    if (body_) physics_->dynamics().WakeUp(body_);
}

// The transform is left alone while both differences are within tolerance, which spares whatever
// follows its version. The comparison is with the transform, not the last step, so small moves add
// up: with a tolerance of 0.01, steps of 0.004 are written at the third, when the gap is 0.012.
void Rigidbody::MoveTransformToBody(float positionTolerance, float angleTolerance) {
    if (!body_) return;
    Transform& t = transform();
    // Asleep and left alone since: it is already where its body is.
    if (t.version() == writtenVersion_ && physics_->dynamics().IsSleeping(body_)) return;
    const Vector3 p = position();
    const Quaternion q = rotation();
    if (Vector3::Distance(t.position(), p) > positionTolerance || Quaternion::Angle(t.rotation(), q) > angleTolerance)
        t.SetPositionAndRotation(p, q);
    // Read after the write, so the change made here is not later taken for a move from outside.
    writtenVersion_ = t.version();
}

void Rigidbody::Sleep() {
    if (body_) physics_->dynamics().Sleep(body_);
}

void Rigidbody::Freeze() {
    if (body_) physics_->dynamics().Freeze(body_);
}

bool Rigidbody::IsFrozen() const { return body_ && physics_->dynamics().IsFrozen(body_); }

// Gives the body's own pose, which can differ from the transform's until MoveTransformToBody runs,
// and within its tolerances even after.
Vector3 Rigidbody::position() const { return body_ ? physics_->dynamics().GetPosition(body_) : transform().position(); }

Quaternion Rigidbody::rotation() const {
    return body_ ? physics_->dynamics().GetRotation(body_) : transform().rotation();
}

} // namespace platform
