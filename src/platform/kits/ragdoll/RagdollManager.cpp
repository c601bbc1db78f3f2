/*
 * Runs one body's ragdoll: it numbers the parts, swings them briefly when hit and later hands them
 * over to physics. Awake fills parts_, which the other methods look parts up in. Until the ragdoll
 * starts, StartHitReaction queues reactions and LateUpdate lays their swings over the animated
 * pose, taking the previous frame's off first. StartRagdoll ends that for good: it builds bodies
 * and joints, applies the impulses and starts FollowBodies, which each frame aligns the transforms
 * with the bodies and checks whether they have come to rest.
 */
#include "platform/kits/ragdoll/RagdollManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// Shares of a body's mass by part (a 70 kg body: head 5, chest 20, hips 15, each upper arm 2.5,
// lower arm 2, upper leg 7, lower leg 5).
float MassShare(BodyPart part) {
    switch (part) {
    case BodyPart::Head:
        return 5.0f / 70;
    case BodyPart::Chest:
        return 20.0f / 70;
    case BodyPart::Hips:
        return 15.0f / 70;
    case BodyPart::UpperArm:
        return 2.5f / 70;
    case BodyPart::LowerArm:
        return 2.0f / 70;
    case BodyPart::UpperLeg:
        return 7.0f / 70;
    case BodyPart::LowerLeg:
        return 5.0f / 70;
    }
    // Reached only by a value outside the enumerators, which then weighs as much as a head (5 of
    // 70).
    return 1.0f / 14;
}

// The inverse of ToString, by exact and case-sensitive comparison; nullopt for an unknown name. A
// new kind of part has to be added to this list as well.
std::optional<BodyPart> ParseBodyPart(const std::string& name) {
    for (const BodyPart part : {BodyPart::Head, BodyPart::Chest, BodyPart::Hips, BodyPart::UpperArm, BodyPart::LowerArm,
                                BodyPart::UpperLeg, BodyPart::LowerLeg})
        if (name == ToString(part)) return part;
    return std::nullopt;
}

} // namespace

void RagdollManager::Load(Fields& f) {
    // Profile divides by this time, so it must stay above 0.
    f.GetAbove("hitReactionTime", hitReactionTime, 0);
    f.Get("hitReactionAngle", hitReactionAngle);
    f.Get("maxHitReactionAngle", maxHitReactionAngle);
    f.GetAbove("totalMass", totalMass, 0);
    f.Get("drag", drag);
    f.Get("angularDrag", angularDrag);
    std::vector<std::string> merged;
    // A list in the data replaces the current one; without the key, mergedParts stays as it is.
    if (f.Get("mergedParts", merged)) {
        mergedParts.clear();
        for (const std::string& name : merged) {
            const auto kind = ParseBodyPart(name);
            if (!kind) f.Fail("mergedParts", "unknown body part \"" + name + "\"");
            mergedParts.push_back(*kind);
        }
    }
    f.GetAtLeast("jointIterations", jointIterations, 0);
    f.GetAtLeast("settleTime", settleTime, 0);
    f.GetAtLeast("maxMoveTime", maxMoveTime, 0);
    f.Get("freezeWhenSettled", freezeWhenSettled);
    f.Get("touchesOtherRagdolls", touchesOtherRagdolls);
}

void RagdollManager::Awake() { CollectParts(); }

// Gathers the parts that belong to this manager and gives each a unique index. Given indices are
// claimed first, and the rest are numbered on from the highest. With 0 and 4 given and two parts
// unnumbered, those get 5 and 6, and parts_ has seven entries, 1 to 3 being nullptr.
void RagdollManager::CollectParts() {
    std::vector<BodyCollider*> found;
    for (BodyCollider* part : gameObject().GetComponentsInChildren<BodyCollider>(true)) {
        // A part may name another ragdoll (or be under a nested one).
        if (!part->ragdollManager) part->ragdollManager = part->gameObject().GetComponentInParent<RagdollManager>();
        if (part->ragdollManager.get() == this) found.push_back(part);
    }
    std::set<int> taken;
    int next = 0;
    for (BodyCollider* part : found) {
        if (part->index < 0) continue;
        // The first part found with an index keeps it; a later one is reset to -1 and numbered in
        // the next loop.
        if (!taken.insert(part->index).second) {
            Log::Error("RagdollManager " + gameObject().path() + ": body part \"" + part->gameObject().path() +
                       "\" repeats index " + std::to_string(part->index) + "; it gets a new one");
            part->index = -1;
            continue;
        }
        next = std::max(next, part->index + 1);
    }
    for (BodyCollider* part : found) {
        if (part->index < 0) {
            part->index = next++;
            taken.insert(part->index);
        }
    }
    parts_.assign(static_cast<std::size_t>(next), nullptr);
    for (BodyCollider* part : found) parts_[static_cast<std::size_t>(part->index)] = part;
}

BodyCollider* RagdollManager::GetBodyCollider(int index) const {
    if (index < 0 || index >= static_cast<int>(parts_.size())) return nullptr;
    return parts_[static_cast<std::size_t>(index)].get();
}

// Climbs from the part's parent object and stops once the manager's own object has been looked at,
// so a part on that object still counts. Parts of another ragdoll on the way are passed over.
BodyCollider* RagdollManager::ParentPart(const BodyCollider& part) const {
    for (Transform* t = part.transform().parent(); t; t = t->parent()) {
        for (BodyCollider* c : t->gameObject().GetComponents<BodyCollider>()) {
            if (c->ragdollManager.get() == this) return c;
        }
        if (&t->gameObject() == &gameObject()) break;
    }
    return nullptr;
}

float RagdollManager::MassOf(const BodyCollider& part) const {
    // A mass of 0 or less means a share: with totalMass 35 a chest weighs 35 * 20 / 70 = 10.
    return part.mass > 0 ? part.mass : totalMass * MassShare(part.bodyPart);
}

bool RagdollManager::Rides(const BodyCollider& part) const {
    // The top part has no parent to ride on, so it gets its own body even if its kind is merged.
    // This also makes sure that Carrier ends at a part.
    return std::find(mergedParts.begin(), mergedParts.end(), part.bodyPart) != mergedParts.end() &&
           ParentPart(part) != nullptr;
}

BodyCollider* RagdollManager::Carrier(BodyCollider& part) const {
    BodyCollider* p = &part;
    while (p && Rides(*p)) p = ParentPart(*p);
    return p;
}

// --- hit reactions

void RagdollManager::StartHitReaction(const std::vector<int>& parts, Vector3 force) {
    // A part can collect several reactions from one call: listing a lower arm and its upper arm
    // gives the upper arm one full swing and one half swing, which LateUpdate combines.
    if (isRagdoll_) return;
    for (int index : parts) {
        BodyCollider* part = GetBodyCollider(index);
        if (!part) continue;
        AddReaction(*part, force, 1);
        if (BodyCollider* parent = ParentPart(*part)) AddReaction(*parent, force, 0.5f);
    }
}

void RagdollManager::AddReaction(BodyCollider& part, Vector3 force, float scale) {
    const float strength = force.magnitude();
    // Written as a negated comparison so that a NaN force is turned away too, before the division.
    if (!(strength > 1e-6f)) return;
    const Vector3 push = force / strength;
    // The direction the part reaches in: toward its first child part, else on from its parent.
    Vector3 limb = Vector3::up();
    Transform& t = part.transform();
    bool found = false;
    for (const Ref<BodyCollider>& other : parts_) {
        // Takes the first child part in index order that is far enough away to give a direction.
        if (other && other.get() != &part && ParentPart(*other) == &part) {
            const Vector3 d = other->transform().position() - t.position();
            if (d.sqrMagnitude() > 1e-8f) {
                limb = d.normalized();
                found = true;
                break;
            }
        }
    }
    if (!found) {
        if (BodyCollider* parent = ParentPart(part)) {
            const Vector3 d = t.position() - parent->transform().position();
            if (d.sqrMagnitude() > 1e-8f) limb = d.normalized();
        }
    }
    // Both vectors have length 1, so the length of the cross product is the sine of the angle
    // between them; it nears 0 when the push runs along the limb.
    Vector3 axis = Vector3::Cross(limb, push);
    if (axis.sqrMagnitude() < 1e-6f) return; // pushed along its length: no swing
    axis = axis.normalized();
    // Turn the axis so that a positive swing carries the far end along the push.
    if (Vector3::Dot(Quaternion::AngleAxis(10, axis) * limb, push) < Vector3::Dot(limb, push)) axis = -axis;
    const Quaternion parentRotation = t.parent() ? t.parent()->rotation() : Quaternion::identity();
    // The cap comes before the scale. At the default values a force of 2 swings the part 24
    // degrees and its parent 12; a force of 5 would give 60, is cut to 35, and gives the parent
    // 17.5.
    const float angle = std::min(strength * hitReactionAngle, maxHitReactionAngle) * scale;
    // The axis is kept in the parent's space, where LateUpdate multiplies the swing onto the local
    // rotation.
    reactions_.push_back({&part.gameObject(), parentRotation.inverse() * axis, angle, 0});
}

// Gives the fraction of the peak angle at a time since the hit. With the default 0.3 s it reaches
// 1 at 0.075 s, is back to 0.5 at 0.1875 s and is 0 from 0.3 s on. Both curves give 1 where they
// meet, so the swing does not jump.
float RagdollManager::Profile(float elapsed) const {
    // A quick swing out in the first quarter, then an easy return.
    const float u = elapsed / hitReactionTime;
    if (u >= 1) return 0;
    if (u < 0.25f) return std::sin(u / 0.25f * Mathf::PI / 2);
    return 0.5f * (1 + std::cos(Mathf::PI * (u - 0.25f) / 0.75f));
}

// Takes last frame's swings off again; without this they would pile up on any part that nothing
// else poses between frames.
void RagdollManager::RemoveApplied() {
    for (const Applied& a : applied_) {
        GameObject* go = a.part.get();
        if (!go) continue;
        Transform& t = go->transform();
        // Something else posed the part since: its pose already has no swing in it.
        if (t.localRotation() == a.written) t.SetLocalRotation(a.offset.inverse() * t.localRotation());
    }
    applied_.clear();
}

void RagdollManager::LateUpdate() {
    RemoveApplied();
    if (isRagdoll_) {
        reactions_.clear();
        return;
    }
    const float dt = engine().time().deltaTime;
    std::vector<std::pair<GameObject*, Quaternion>> offsets;
    for (Reaction& r : reactions_) {
        r.elapsed += dt;
        GameObject* go = r.part.get();
        if (!go) continue;
        // Time is advanced before this, so a new reaction already shows in its first frame, and
        // one past its end gives no turn before it is erased below.
        const Quaternion q = Quaternion::AngleAxis(r.angle * Profile(r.elapsed), r.axis);
        auto it = std::find_if(offsets.begin(), offsets.end(), [go](const auto& o) { return o.first == go; });
        if (it == offsets.end()) {
            offsets.emplace_back(go, q);
        } else {
            // Swings on one part are merged into a single offset. With two records for a part, the
            // first one's written rotation would no longer match, and RemoveApplied would leave
            // its swing in the pose.
            it->second = q * it->second;
        }
    }
    std::erase_if(reactions_, [this](const Reaction& r) { return !r.part || r.elapsed >= hitReactionTime; });
    for (const auto& [go, offset] : offsets) {
        Transform& t = go->transform();
        t.SetLocalRotation(offset * t.localRotation());
        // Reads the rotation back instead of storing the product, since RemoveApplied compares for
        // exact equality.
        applied_.push_back({go, offset, t.localRotation()});
    }
}

// --- full ragdoll

void RagdollManager::StartRagdoll(const std::vector<int>& parts, Vector3 force, Vector3 overallForce) {
    if (isRagdoll_) return;
    // The bodies must start from the pose without any swing in it.
    RemoveApplied();
    reactions_.clear();
    // Set before the callbacks run, so that a StartRagdoll or StartHitReaction called from one of
    // them returns at once.
    isRagdoll_ = true;
    onRagdoll();

    // The body must not catch on the soldier's own solid colliders (a capsule round the root).
    GameObject& top = transform().root().gameObject();
    for (Collider* c : top.GetComponentsInChildren<Collider>()) {
        // Colliders on body parts stay on, because they are the shapes of the bodies made below.
        if (!c->isTrigger && !c->GetComponent<BodyCollider>()) c->SetEnabled(false);
    }

    // Parents before children: parts_ is in hierarchy order for parts numbered by the ragdoll;
    // sort by depth to be sure.
    std::vector<BodyCollider*> order;
    for (const Ref<BodyCollider>& p : parts_) {
        if (p && p->gameObject().activeInHierarchy()) order.push_back(p.get());
    }
    auto depth = [](const BodyCollider* p) {
        int d = 0;
        for (const Transform* t = &p->transform(); t; t = t->parent()) ++d;
        return d;
    };
    // Indices given in the data may put a child before its parent. bodies_ takes over this order,
    // and FollowBodies relies on it.
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return depth(a) < depth(b); });

    DynamicsWorld& dynamics = engine().Get<Physics>().dynamics();
    const std::uint32_t group = touchesOtherRagdolls ? 0 : dynamics.NewContactGroup();
    for (BodyCollider* part : order) {
        if (Rides(*part)) continue;
        GameObject& go = part->gameObject();
        if (!go.GetComponent<Collider>()) {
            Log::Error("RagdollManager " + gameObject().path() + ": body part \"" + go.path() +
                       "\" has no collider; it stays with its parent");
            continue;
        }
        // A rigid body already on the part keeps its own mass and drag; only the contact group and
        // the falling state are set on it.
        Rigidbody* body = go.GetComponent<Rigidbody>();
        if (!body) {
            auto made = std::make_unique<Rigidbody>();
            made->mass = MassOf(*part);
            made->drag = drag;
            made->angularDrag = angularDrag;
            made->contactGroup = group;
            body = static_cast<Rigidbody*>(go.AddComponent(std::move(made)));
        }
        body->contactGroup = group;
        body->isKinematic = false;
        body->useGravity = true;
        body->SetEnabled(true);
        bodies_.emplace_back(body);
    }
    // A merged part's mass goes to the body it rides on.
    for (BodyCollider* part : order) {
        // Needs its own pass, after all bodies exist. With totalMass 70 and the head merged, a
        // chest of 20 becomes 25.
        if (!Rides(*part)) continue;
        BodyCollider* carrier = Carrier(*part);
        if (Rigidbody* body = carrier ? carrier->GetComponent<Rigidbody>() : nullptr) body->mass += MassOf(*part);
    }
    for (BodyCollider* part : order) {
        if (Rides(*part)) continue;
        Rigidbody* body = part->GetComponent<Rigidbody>();
        BodyCollider* above = ParentPart(*part);
        // The parent part may itself be merged, so the joint goes to the body that carries it.
        BodyCollider* parent = above ? Carrier(*above) : nullptr;
        Rigidbody* parentBody = parent ? parent->GetComponent<Rigidbody>() : nullptr;
        // The top part has no parent and so gets no joint.
        if (!body || !parentBody || !body->bodyId() || !parentBody->bodyId()) continue;
        const JointKind kind = (part->bodyPart == BodyPart::LowerArm || part->bodyPart == BodyPart::LowerLeg)
                                   ? JointKind::Hinge
                                   : JointKind::ConeTwist;
        JointLimits limits;
        limits.solverIterations = jointIterations;
        const Vector3 limb = (part->transform().position() - parent->transform().position()).normalized();
        if (kind == JointKind::Hinge) {
            limits.axis = part->transform().right();
            // Knees and elbows bend in opposite directions about the part's right axis: 0 to 140
            // degrees for a lower leg, -140 to 0 for a lower arm.
            limits.low = part->bodyPart == BodyPart::LowerLeg ? 0 : -140;
            limits.high = part->bodyPart == BodyPart::LowerLeg ? 140 : 0;
        } else {
            // Falls back to the part's up axis when part and parent are at the same position and
            // give no direction.
            limits.axis = limb.sqrMagnitude() > 0.5f ? limb : part->transform().up();
            // Covers the chest as well as the head: both get the tighter limits of the spine.
            const bool head = part->bodyPart == BodyPart::Head || part->bodyPart == BodyPart::Chest;
            limits.swing1 = head ? 30 : 70;
            limits.swing2 = head ? 30 : 50;
            limits.twist = head ? 20 : 30;
        }
        joints_.push_back(
            dynamics.AddJoint(body->bodyId(), parentBody->bodyId(), part->transform().position(), kind, limits));
    }
    for (const Ref<Rigidbody>& b : bodies_) {
        if (b && overallForce.sqrMagnitude() > 0) b->AddForce(overallForce, ForceMode::Impulse);
    }
    for (int index : parts) {
        BodyCollider* part = GetBodyCollider(index);
        // A hit on a merged part pushes the body that carries it.
        BodyCollider* carrier = part ? Carrier(*part) : nullptr;
        Rigidbody* body = carrier ? carrier->GetComponent<Rigidbody>() : nullptr;
        if (body) body->AddForce(force, ForceMode::Impulse);
    }
    StartCoroutine(FollowBodies());
}

// The physics writes each body's pose to its transform in its own order; a part written before
// its parent would be dragged off its body by the parent's write. At the end of every frame the
// parts are put back where their bodies are, parents first (a part's move drags only the parts
// after it). The physics knows the transforms show the bodies, so a body at rest can sleep.
Routine RagdollManager::FollowBodies() {
    // Never leaves the loop, so a body that is pushed awake after settling is followed and settled
    // again.
    for (;;) {
        co_await WaitForEndOfFrame();
        for (const Ref<Rigidbody>& b : bodies_) {
            if (Rigidbody* body = b.get()) body->MoveTransformToBody(1e-5f, 1e-3f);
        }
        SettleIfStill();
    }
}

// Decides once a frame whether the body has come to rest. Poses are compared only at the ends of a
// settleTime window, not from frame to frame, so trembling around one spot counts as still.
void RagdollManager::SettleIfStill() {
    constexpr float kStillDistance = 0.01f; // metres a part may drift in settleTime
    constexpr float kStillAngle = 2;        // degrees
    const bool awake =
        std::any_of(bodies_.begin(), bodies_.end(), [](const Ref<Rigidbody>& b) { return b && !b->IsSleeping(); });
    // Also reached in each frame after settling; clearing the timers here gives a body that wakes
    // later the full maxMoveTime again.
    if (!awake) {
        rest_.clear();
        awakeElapsed_ = 0;
        if (freezeWhenSettled) Freeze();
        return;
    }
    awakeElapsed_ += engine().time().deltaTime;
    if (maxMoveTime > 0 && awakeElapsed_ >= maxMoveTime) {
        Settle();
        return;
    }
    auto pose = [](const Ref<Rigidbody>& b) {
        // A destroyed body gives the same default pose each time, so it cannot keep the others
        // from settling for long.
        return b ? Rest{b->position(), b->rotation()} : Rest{{}, Quaternion::identity()};
    };
    // The first awake frame only records the poses that the window is measured from.
    if (rest_.empty()) {
        for (const Ref<Rigidbody>& b : bodies_) rest_.push_back(pose(b));
        restElapsed_ = 0;
        return;
    }
    restElapsed_ += engine().time().deltaTime;
    if (restElapsed_ < settleTime) return;
    bool still = true;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        const Rest now = pose(bodies_[i]);
        if (Vector3::Distance(now.position, rest_[i].position) > kStillDistance ||
            Quaternion::Angle(now.rotation, rest_[i].rotation) > kStillAngle)
            still = false;
        // The loop goes on after a part has moved, because every pose must be renewed for the next
        // window.
        rest_[i] = now;
    }
    restElapsed_ = 0;
    if (still) Settle();
}

void RagdollManager::Settle() {
    for (const Ref<Rigidbody>& b : bodies_) {
        if (Rigidbody* body = b.get()) body->Sleep();
    }
    // Empty poses make the next awake frame start a new window.
    rest_.clear();
    awakeElapsed_ = 0;
    if (freezeWhenSettled) Freeze();
}

void RagdollManager::Freeze() {
    for (const Ref<Rigidbody>& b : bodies_) {
        // SettleIfStill calls this every frame while the body sleeps, so bodies already frozen are
        // skipped.
        if (Rigidbody* body = b.get(); body && !body->IsFrozen()) body->Freeze();
    }
}

} // namespace platform
