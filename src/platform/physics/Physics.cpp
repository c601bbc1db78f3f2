#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

Physics::Physics(Engine& engine) : EngineSystem(engine, {FramePhase::Physics}) {}

Physics::~Physics() {
    // Objects normally go before the systems; any still here must not reach back.
    for (Collider* c : colliders_) {
        c->transform().RemoveWatcher(*c);
        c->physics_ = nullptr;
    }
    for (Rigidbody* b : bodies_) b->physics_ = nullptr;
}

// --- registration

Rigidbody* Physics::AttachedTo(Collider& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>())
            if (body->physics_) return body;
    }
    return nullptr;
}

void Physics::Register(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    c.index_ = colliders_.size();
    colliders_.push_back(&c);
    c.attached_ = AttachedTo(c);
    c.attachedEpoch_ = bodyEpoch_;

    ColliderDesc desc;
    desc.shape = c.worldShape();
    if (const auto problem = ShapeProblem(desc.shape)) {
        Log::Error(c.gameObject().path() + " " + c.typeName() + ": " + *problem + "; the collider is left out");
        c.badShapeLogged_ = true;
        desc.shape = SphereShape{{}, 0};
        desc.enabled = false;
    }
    desc.layer = c.gameObject().layer();
    desc.isTrigger = c.isTrigger;
    desc.isStatic = c.attached_ == nullptr;
    desc.user = &c;
    c.id_ = world_.AddCollider(desc);
    if (desc.enabled) c.shape_ = desc.shape;
    c.layer_ = desc.layer;
    c.triggerSeen_ = desc.isTrigger;
    c.transform().AddWatcher(c);
    SyncFixedBody(c);
}

void Physics::Queue(Collider& c) {
    if (c.queued_) return;
    c.queued_ = true;
    changed_.push_back(&c);
}

void Physics::Unregister(Collider& c) {
    if (c.physics_ != this) return;
    c.transform().RemoveWatcher(c);
    if (c.queued_) {
        std::replace(changed_.begin(), changed_.end(), &c, static_cast<Collider*>(nullptr));
        c.queued_ = false;
    }
    world_.RemoveCollider(c.id_);
    if (c.fixedBody_) dynamics_.RemoveBody(c.fixedBody_);
    Collider* last = colliders_.back();
    colliders_[c.index_] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    c.physics_ = nullptr;
    c.id_ = {};
    c.fixedBody_ = {};
    c.shape_.reset();
    c.badShapeLogged_ = false;
}

void Physics::Register(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    b.index_ = bodies_.size();
    bodies_.push_back(&b);
    ++bodyEpoch_;
    b.Push();
}

void Physics::Unregister(Rigidbody& b) {
    if (b.physics_ != this) return;
    if (b.body_) {
        b.keptVelocity_ = dynamics_.GetVelocity(b.body_);
        b.keptAngularVelocity_ = dynamics_.GetAngularVelocity(b.body_);
        dynamics_.RemoveBody(b.body_);
    }
    Rigidbody* last = bodies_.back();
    bodies_[b.index_] = last;
    last->index_ = b.index_;
    bodies_.pop_back();
    b.physics_ = nullptr;
    b.body_ = {};
    ++bodyEpoch_;
}

// --- keeping up with the objects

// After rigid bodies came or went: which body each collider belongs to, and with it whether it is
// static and whether it needs a fixed body of its own (one left standing inside a new body would
// throw the body out).
void Physics::RefreshAttachments() {
    // A collider registered since is looked up then; only a body's coming or going calls for the walk.
    if (refreshedEpoch_ == bodyEpoch_) return;
    refreshedEpoch_ = bodyEpoch_;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        if (c.attachedEpoch_ == bodyEpoch_) continue;
        c.attached_ = AttachedTo(c);
        c.attachedEpoch_ = bodyEpoch_;
        if (c.attached_ && world_.IsStatic(c.id_)) world_.SetStatic(c.id_, false);
        SyncFixedBody(c);
    }
}

void Physics::SyncCollider(Collider& c) {
    const ColliderShape shape = c.worldShape();
    if (const auto problem = ShapeProblem(shape)) {
        if (!c.badShapeLogged_)
            Log::Error(c.gameObject().path() + " " + c.typeName() + ": " + *problem +
                       "; the collider stays where it was");
        c.badShapeLogged_ = true;
        return;
    }
    c.badShapeLogged_ = false;
    if (!c.shape_ || !SameShape(*c.shape_, shape)) {
        world_.SetCheckedShape(c.id_, shape);
        world_.SetEnabled(c.id_, true);
        c.shape_ = shape;
    }
    const int layer = c.gameObject().layer();
    if (layer != c.layer_) {
        world_.SetLayer(c.id_, layer);
        c.layer_ = layer;
    }
    if (c.isTrigger != c.triggerSeen_) {
        world_.SetTrigger(c.id_, c.isTrigger);
        c.triggerSeen_ = c.isTrigger;
    }
    SyncFixedBody(c);
}

// A solid collider with no rigid body stands in the dynamics world as a fixed body, so that
// bodies land on the map and bounce off walls; one for queries only does not.
void Physics::SyncFixedBody(Collider& c) {
    const bool wanted = !c.isTrigger && !c.queriesOnly_ && c.attached_ == nullptr && c.shape_;
    if (!wanted) {
        if (c.fixedBody_) dynamics_.RemoveBody(c.fixedBody_);
        c.fixedBody_ = {};
        return;
    }
    const Transform& t = c.transform();
    const BodyShape shape = c.BodyShapeAt(t.lossyScale());
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (c.fixedBody_ && shape == c.fixedShape_) {
        if (position != c.fixedPosition_ || !(rotation == c.fixedRotation_))
            dynamics_.SetPose(c.fixedBody_, position, rotation);
    } else {
        if (c.fixedBody_) dynamics_.RemoveBody(c.fixedBody_);
        c.fixedBody_ = {};
        BodyDesc desc;
        desc.shape = shape;
        desc.mass = 0;
        desc.position = position;
        desc.rotation = rotation;
        desc.user = &c;
        try {
            c.fixedBody_ = dynamics_.AddBody(desc);
        } catch (const std::invalid_argument& e) {
            Log::Error(c.gameObject().path() + " " + c.typeName() + ": " + e.what());
        }
        c.fixedShape_ = shape;
    }
    c.fixedPosition_ = position;
    c.fixedRotation_ = rotation;
}

void Physics::SyncColliders() {
    // A sync moves no transform, so the list does not grow while it is read.
    for (Collider* c : changed_) {
        if (!c) continue;
        c->queued_ = false;
        SyncCollider(*c);
    }
    changed_.clear();
}

// Bodies take up their settings and solids, and follow transforms moved from outside.
void Physics::ReadBodies() {
    RefreshAttachments();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& b = *bodies_[i];
        b.Push();
        if (!b.body_) continue;
        const Transform& t = b.transform();
        if (t.version() != b.writtenVersion_) {
            try {
                dynamics_.SetPose(b.body_, t.position(), t.rotation());
            } catch (const std::invalid_argument& e) {
                Log::Error(b.gameObject().path() + " Rigidbody: " + e.what() + "; the body stays where it was");
            }
            b.writtenVersion_ = t.version();
        }
    }
}

// Dynamic bodies that moved move their objects.
// Parents go before their children (a ragdoll's limbs are objects under its hips): a parent
// placed after its child would carry the child off its body, and the next frame would take that
// for a move from outside and put the body back where it had been.
void Physics::WriteBodies() {
    moving_.clear();
    for (Rigidbody* b : bodies_) {
        if (!b->body_ || b->bodyKinematic_ || dynamics_.IsSleeping(b->body_)) continue;
        int depth = 0;
        for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
        moving_.push_back({depth, b});
    }
    // Ties keep the bodies' order, so the outcome does not hang on the sort.
    std::sort(moving_.begin(), moving_.end(), [](const MovingBody& a, const MovingBody& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.body->index_ < b.body->index_;
    });
    for (const MovingBody& m : moving_)
        m.body->transform().SetPositionAndRotation(dynamics_.GetPosition(m.body->body_),
                                                   dynamics_.GetRotation(m.body->body_));
    for (const MovingBody& m : moving_) m.body->writtenVersion_ = m.body->transform().version();
}

namespace {

void Notify(const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    GameObject* own = &self->gameObject();
    GameObject* targets[2] = {own, nullptr};
    if (Rigidbody* body = self->attachedRigidbody(); body && &body->gameObject() != own)
        targets[1] = &body->gameObject();
    for (GameObject* target : targets) {
        if (!target) continue;
        std::vector<Ref<Component>> listeners;
        for (Component* c : target->GetComponents<Component>()) listeners.emplace_back(c);
        for (const Ref<Component>& listener : listeners) {
            if (!listener || !other) continue;
            try {
                listener->OnTriggerEnter(*other);
            } catch (const std::exception& e) {
                Log::Error(listener->gameObject().path() + " " + listener->typeName() + ".OnTriggerEnter: " + e.what());
            }
        }
    }
}

} // namespace

void Physics::DeliverTriggers() {
    std::vector<TriggerEvent> entered;
    world_.StepTriggers([&](const TriggerEvent& e) { entered.push_back(e); });
    for (const TriggerEvent& e : entered) {
        // A handler may have taken either collider out already.
        if (!world_.Contains(e.trigger) || !world_.Contains(e.other)) continue;
        const Ref<Collider> trigger(static_cast<Collider*>(world_.GetUser(e.trigger)));
        const Ref<Collider> other(static_cast<Collider*>(world_.GetUser(e.other)));
        Notify(trigger, other);
        Notify(other, trigger);
    }
}

void Physics::RunPhase(FramePhase /*phase*/) {
    ReadBodies();
    const float dt = engine().time().deltaTime;
    if (dt > 0) dynamics_.Step(dt);
    WriteBodies();
    SyncColliders();
    DeliverTriggers();
}

// --- queries

bool Physics::Raycast(Engine& engine, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    Physics& physics = engine.Get<Physics>();
    if (physics.autoSyncTransforms) SyncTransforms(engine);
    RaycastHit found;
    if (!physics.world_.Raycast(origin, direction, maxDistance, static_cast<std::uint32_t>(layerMask), found, triggers))
        return false;
    Collider* collider = static_cast<Collider*>(found.user);
    found.collider = collider;
    found.rigidbody = collider->attachedRigidbody();
    found.transform = found.rigidbody ? &found.rigidbody->transform() : &collider->transform();
    hit = found;
    return true;
}

bool Physics::Raycast(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(engine, origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Engine& engine, Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(engine, position, radius, out, layerMask, triggers);
    return out;
}

std::size_t Physics::OverlapSphere(Engine& engine, Vector3 position, float radius, std::vector<Collider*>& results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    Physics& physics = engine.Get<Physics>();
    if (physics.autoSyncTransforms) SyncTransforms(engine);
    physics.world_.OverlapSphere(position, radius, static_cast<std::uint32_t>(layerMask), physics.overlapScratch_,
                                 triggers);
    results.clear();
    for (const ColliderId id : physics.overlapScratch_)
        results.push_back(static_cast<Collider*>(physics.world_.GetUser(id)));
    return results.size();
}

void Physics::SyncTransforms(Engine& engine) {
    Physics& physics = engine.Get<Physics>();
    physics.ReadBodies();
    physics.SyncColliders();
}

Vector3 Physics::gravity(Engine& engine) { return engine.Get<Physics>().dynamics_.gravity(); }

void Physics::SetGravity(Engine& engine, Vector3 gravity) { engine.Get<Physics>().dynamics_.SetGravity(gravity); }

} // namespace platform
