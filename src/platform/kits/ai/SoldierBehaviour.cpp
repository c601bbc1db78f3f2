#include "platform/kits/ai/SoldierBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/Noises.h"
#include "platform/engine/Engine.h"
#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/ai/SoldierParts.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace platform {
namespace {

constexpr float kCrouchHeight = 1.0f; // what cover must hide, above the ground
constexpr float kCoverGap = 1.0f;     // from the obstacle's side to the cover point
constexpr float kChaseCloseIn = 0.8f; // a chase ends this far into the firing range
constexpr double kRepathEvery = 0.5;
constexpr double kMaxCoverRun = 10; // seconds before a run to cover is given up
// Where to see a heard shot from: points on rings round it, this many to a ring, the rings this
// far apart, each moved onto the walkable ground if it is at most kVantageSnap away.
constexpr int kVantageBearings = 16;
constexpr float kVantageRingStep = 2;
constexpr float kVantageSnap = 2;
constexpr float kVantageNearest = 4;   // metres: not right under the shooter
constexpr float kShooterNearNoise = 3; // metres: the target made the noise it heard

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
float FlatDistance(Vector3 a, Vector3 b) { return Flat(a - b).magnitude(); }

} // namespace

void SoldierBehaviour::Load(Fields& f) {
    f.GetEnum("idleBehaviour", idleBehaviour, {{"Stand", IdleBehaviour::Stand}, {"Wander", IdleBehaviour::Wander}});
    f.GetAtLeast("wanderRadius", wanderRadius, 0);
    f.GetAtLeast("minWanderPause", minWanderPause, 0);
    f.GetAtLeast("maxWanderPause", maxWanderPause, minWanderPause, "minWanderPause");
    f.GetAbove("walkSpeed", walkSpeed, 0);
    f.Get("targetTag", targetTag);
    f.GetAbove("alertRange", alertRange, 0);
    f.GetAbove("fireRange", fireRange, 0);
    f.Get("eyeHeight", eyeHeight);
    f.Get("sightMask", sightMask);
    f.Get("loseTargetTime", loseTargetTime);
    f.Get("searchTime", searchTime);
    f.GetAtLeast("hearingRange", hearingRange, 0);
    f.Get("reactionTime", reactionTime);
    f.Get("aimTolerance", aimTolerance);
    f.GetAtLeast("minBurstsPerVolley", minBurstsPerVolley, 1);
    f.GetAtLeast("maxBurstsPerVolley", maxBurstsPerVolley, minBurstsPerVolley, "minBurstsPerVolley");
    f.GetAtLeast("minBurstPause", minBurstPause, 0);
    f.GetAtLeast("maxBurstPause", maxBurstPause, minBurstPause, "minBurstPause");
    f.GetAtLeast("minVolleyPause", minVolleyPause, 0);
    f.GetAtLeast("maxVolleyPause", maxVolleyPause, minVolleyPause, "minVolleyPause");
    f.GetAbove("moveSpeed", moveSpeed, 0);
    f.GetRange("coverSeekChance", coverSeekChance, 0, 1);
    f.Get("coverSearchRadius", coverSearchRadius);
    f.Get("coverTag", coverTag);
    f.Get("minCoverHeight", minCoverHeight);
}

void SoldierBehaviour::Awake() {
    agent_ = GetComponent<NavMeshAgent>();
    if (!agent_) agent_ = gameObject().GetComponentInChildren<NavMeshAgent>(true);
    aiming_ = SoldierParts::Find<SoldierAiming>(gameObject());
    gun_ = SoldierParts::Find<SoldierGun>(gameObject());
    health_ = SoldierParts::Find<SoldierHealth>(gameObject());
    if (SoldierHealth* health = health_.get()) {
        Ref<SoldierBehaviour> self(this);
        health->onDamaged.Add([self](float) {
            SoldierBehaviour* b = self.get();
            if (!b || !b->isActiveAndEnabled()) return;
            if (GameObject* t = b->GetTarget()) b->Alert(t->transform().position());
        });
    }
    // A body gone limp takes the soldier's animation, aim, gun and legs with it.
    if (RagdollManager* ragdoll = SoldierParts::Find<RagdollManager>(gameObject())) {
        Ref<GameObject> root(&gameObject());
        ragdoll->onRagdoll.Add([root] {
            GameObject* r = root.get();
            if (!r) return;
            for (auto* c : r->GetComponentsInChildren<SoldierBehaviour>(true)) c->SetEnabled(false);
            for (auto* c : r->GetComponentsInChildren<SoldierAiming>(true)) c->SetEnabled(false);
            for (auto* c : r->GetComponentsInChildren<SoldierGun>(true)) c->SetEnabled(false);
            for (auto* c : r->GetComponentsInChildren<SoldierAnimation>(true)) c->SetEnabled(false);
            for (auto* c : r->GetComponentsInChildren<NavMeshAgent>(true)) c->SetEnabled(false);
        });
    }
}

void SoldierBehaviour::Start() {
    now_ = engine().time().time;
    if (!homeKnown_) {
        home_ = transform().position();
        homeKnown_ = true;
    }
    wanderAt_ = now_ + Draw(0.0f, minWanderPause);
}

void SoldierBehaviour::OnEnable() {
    noiseListener_ =
        engine().Get<Noises>().AddListener([this](Vector3 position, float range) { Hear(position, range); });
}

void SoldierBehaviour::OnDisable() {
    engine().Get<Noises>().RemoveListener(noiseListener_);
    noiseListener_ = 0;
    if (SoldierGun* gun = gun_.get()) gun->StopFiring();
    if (SoldierAiming* aiming = aiming_.get()) aiming->SetAiming(false);
    Halt();
    burstRunning_ = false;
    wandering_ = false;
}

// --- helpers

float SoldierBehaviour::Draw(float lo, float hi) { return engine().random().Range(lo, hi); }
int SoldierBehaviour::Draw(int lo, int hi) { return engine().random().Range(lo, hi + 1); }

GameObject* SoldierBehaviour::GetTarget() {
    if (!target_ && !targetTag.empty()) target_ = engine().FindWithTag(targetTag);
    GameObject* t = target_.get();
    if (SoldierAiming* aiming = aiming_.get(); aiming && t && !aiming->target) aiming->target = t;
    return t;
}

Vector3 SoldierBehaviour::EyePosition() const { return transform().position() + Vector3::up() * eyeHeight; }

bool SoldierBehaviour::IsTargetObject(const GameObject& object) const {
    const GameObject* t = target_.get();
    return t && (&object == t || object.transform().IsChildOf(t->transform()));
}

bool SoldierBehaviour::IsObstacle(const Collider& collider) const {
    return !collider.isTrigger && !collider.attachedRigidbody();
}

bool SoldierBehaviour::CanSeeTarget() {
    GameObject* t = GetTarget();
    if (!t || !t->activeInHierarchy()) return false;
    const Vector3 eyes = EyePosition();
    const Vector3 chest = aiming_ ? aiming_->TargetPoint() : t->transform().position() + Vector3{0, 1.2f, 0};
    if ((chest - eyes).magnitude() > alertRange) return false;
    return ClearSight(eyes, chest);
}

void SoldierBehaviour::Hear(Vector3 position, float range) {
    if (state_ != SoldierState::Idle) return;
    if (Vector3::Distance(EyePosition(), position) > std::min(range, hearingRange)) return;
    // Go and look from somewhere the shot's origin can be seen, within firing range, rather than
    // to the spot itself: the shooter may be up on a roof, seen from nowhere right below it.
    Vector3 vantage;
    Alert(FindVantagePoint(position, vantage) ? vantage : position);
}

bool SoldierBehaviour::ClearSight(Vector3 from, Vector3 to) const {
    const Vector3 delta = to - from;
    const float distance = delta.magnitude();
    if (distance < 1e-3f) return true;
    const Vector3 dir = delta / distance;
    Vector3 origin = from;
    float remaining = distance;
    const Transform& self = transform();
    // Look past what does not hide the target: moving bodies, triggers, the soldier itself.
    for (int i = 0; i < 8; ++i) {
        RaycastHit hit;
        if (!Physics::Raycast(engine(), origin, dir, hit, remaining, sightMask)) return true;
        if (!hit.collider) return false;
        const GameObject& go = hit.collider->gameObject();
        if (IsTargetObject(go)) return true;
        const bool own = &go == &gameObject() || go.transform().IsChildOf(self);
        if (!own && IsObstacle(*hit.collider)) return false;
        const float step = hit.distance + 0.02f;
        origin += dir * step;
        remaining -= step;
        if (remaining <= 0) return true;
    }
    return false;
}

bool SoldierBehaviour::FindVantagePoint(Vector3 spot, Vector3& point) {
    NavMeshAgent* agent = agent_.get();
    const auto mesh = agent ? agent->navMesh() : nullptr;
    if (!mesh) return false;
    const Vector3 me = transform().position();
    const float reach = fireRange * kChaseCloseIn;
    // What it will have to see from there: its target, when the target made the noise.
    Vector3 seen = spot;
    if (GameObject* t = GetTarget(); t && Vector3::Distance(t->transform().position(), spot) < kShooterNearNoise) {
        seen = aiming_ ? aiming_->TargetPoint() : t->transform().position() + Vector3{0, 1.2f, 0};
    }
    // Rings of ground points all round the spot, well off it (right under a tower nothing shows):
    // the side the soldier stands on may be walled off, so every side is tried, nearest first.
    struct Candidate {
        float distance; // from the soldier
        Vector3 at;
    };
    std::vector<Candidate> candidates;
    int ring = 0;
    for (float radius = kVantageNearest; radius <= reach; radius += kVantageRingStep, ++ring) {
        for (int k = 0; k < kVantageBearings; ++k) {
            const float bearing = (k + 0.5f * (ring % 2)) * 2 * Mathf::PI / kVantageBearings;
            const Vector3 wanted{spot.x + radius * std::sin(bearing), me.y, spot.z + radius * std::cos(bearing)};
            const std::optional<Vector3> p = mesh->SamplePosition(wanted, kVantageSnap);
            if (!p || FlatDistance(*p, spot) > reach || FlatDistance(*p, spot) < kVantageNearest) continue;
            candidates.push_back({FlatDistance(me, *p), *p});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& c : candidates) {
        if (!ClearSight(c.at + Vector3{0, eyeHeight, 0}, seen)) continue;
        mesh->CalculatePath(me, c.at, scratchPath_);
        if (scratchPath_.status != NavPathStatus::PathComplete) continue;
        point = c.at;
        return true;
    }
    return false;
}

void SoldierBehaviour::Alert(Vector3 targetPosition) {
    lastSeenPosition_ = targetPosition;
    if (state_ == SoldierState::Idle) {
        lastSeenTime_ = engine().time().time;
        Enter(SoldierState::Search);
    }
}

bool SoldierBehaviour::Move(Vector3 destination, float speed) {
    NavMeshAgent* agent = agent_.get();
    if (!agent || !agent->isActiveAndEnabled()) return false;
    agent->speed = speed;
    agent->isStopped = false;
    return agent->SetDestination(destination);
}

void SoldierBehaviour::Halt() {
    NavMeshAgent* agent = agent_.get();
    if (agent && agent->isActiveAndEnabled()) agent->ResetPath();
}

bool SoldierBehaviour::Arrived() const {
    const NavMeshAgent* agent = agent_.get();
    return !agent || !agent->isActiveAndEnabled() || !agent->hasPath();
}

bool SoldierBehaviour::AimedAtTarget() const {
    const SoldierAiming* aiming = aiming_.get();
    if (!aiming) return true;
    return aiming->hasAimPoint() && aiming->AimError() <= aimTolerance;
}

// --- states

void SoldierBehaviour::Enter(SoldierState state) {
    const SoldierState from = state_;
    state_ = state;
    stateSince_ = now_;
    SoldierAiming* aiming = aiming_.get();
    switch (state) {
    case SoldierState::Idle:
        if (from == SoldierState::Search) home_ = transform().position(); // stay about here
        if (aiming) aiming->SetAiming(false);
        Halt();
        wandering_ = false;
        wanderAt_ = now_ + Draw(minWanderPause, maxWanderPause);
        break;
    case SoldierState::Engage:
        Halt();
        if (aiming) aiming->SetAiming(true);
        if (from == SoldierState::Idle || from == SoldierState::Search) {
            nextBurstAt_ = std::max(nextBurstAt_, now_ + reactionTime);
        }
        break;
    case SoldierState::TakeCover: {
        Vector3 point;
        if (!FindCoverPoint(point) || !Move(point, moveSpeed)) {
            state_ = from; // nowhere to go: fight on from here
            Enter(SoldierState::Engage);
            return;
        }
        if (aiming) aiming->SetAiming(false);
        if (SoldierGun* gun = gun_.get()) gun->StopFiring();
        burstRunning_ = false;
        break;
    }
    case SoldierState::Chase:
        if (aiming) aiming->SetAiming(true);
        Move(lastSeenPosition_, moveSpeed);
        repathAt_ = now_ + kRepathEvery;
        break;
    case SoldierState::Search:
        if (aiming) aiming->SetAiming(false);
        Move(lastSeenPosition_, moveSpeed);
        break;
    }
}

void SoldierBehaviour::Update() {
    now_ = engine().time().time;
    const bool seen = CanSeeTarget();
    if (seen) {
        lastSeenPosition_ = target_->transform().position();
        lastSeenTime_ = now_;
    }
    switch (state_) {
    case SoldierState::Idle:
        UpdateIdle(seen);
        break;
    case SoldierState::Engage:
        UpdateEngage(seen);
        break;
    case SoldierState::TakeCover:
        UpdateTakeCover(seen);
        break;
    case SoldierState::Chase:
        UpdateChase(seen);
        break;
    case SoldierState::Search:
        UpdateSearch(seen);
        break;
    }
}

void SoldierBehaviour::UpdateIdle(bool seen) {
    if (seen) {
        Enter(Draw(0.0f, 1.0f) < coverSeekChance ? SoldierState::TakeCover : SoldierState::Engage);
        return;
    }
    if (idleBehaviour == IdleBehaviour::Stand) {
        if (wandering_) {
            Halt();
            wandering_ = false;
        }
        return;
    }
    if (wandering_) {
        if (Arrived()) {
            wandering_ = false;
            wanderAt_ = now_ + Draw(minWanderPause, maxWanderPause);
        }
        return;
    }
    if (now_ < wanderAt_) return;
    NavMeshAgent* agent = agent_.get();
    const auto mesh = agent ? agent->navMesh() : nullptr;
    std::optional<Vector3> point;
    if (mesh) point = mesh->RandomPointAround(home_, wanderRadius, [this] { return engine().random().value(); });
    if (point && Move(*point, walkSpeed)) {
        wandering_ = true;
    } else {
        wanderAt_ = now_ + Draw(minWanderPause, maxWanderPause);
    }
}

void SoldierBehaviour::UpdateEngage(bool seen) {
    SoldierGun* gun = gun_.get();
    if (SoldierAiming* aiming = aiming_.get()) aiming->SetAiming(true);
    if (!seen) {
        if (gun) gun->StopFiring();
        burstRunning_ = false;
        if (now_ - lastSeenTime_ > loseTargetTime) Enter(SoldierState::Search);
        return;
    }
    if (FlatDistance(transform().position(), lastSeenPosition_) > fireRange) {
        if (gun) gun->StopFiring();
        burstRunning_ = false;
        if (agent_) Enter(SoldierState::Chase);
        return;
    }
    if (!gun) return;
    const bool reloading = gun->isReloading();
    const bool startedReloading = reloading && !wasReloading_;
    wasReloading_ = reloading;
    if (startedReloading) {
        // An empty magazine ends the volley; a good moment to move.
        burstRunning_ = false;
        burstsLeft_ = 0;
        nextBurstAt_ = now_ + Draw(minBurstPause, maxBurstPause);
        if (Draw(0.0f, 1.0f) < coverSeekChance) {
            Enter(SoldierState::TakeCover);
            return;
        }
    }
    if (burstRunning_) {
        if (gun->isFiring()) return;
        burstRunning_ = false;
        if (burstsLeft_ > 0) {
            nextBurstAt_ = now_ + Draw(minBurstPause, maxBurstPause);
        } else {
            nextBurstAt_ = now_ + Draw(minVolleyPause, maxVolleyPause);
            if (Draw(0.0f, 1.0f) < coverSeekChance) {
                Enter(SoldierState::TakeCover);
                return;
            }
        }
    }
    if (reloading || now_ < nextBurstAt_ || !AimedAtTarget()) return;
    if (burstsLeft_ <= 0) burstsLeft_ = Draw(minBurstsPerVolley, maxBurstsPerVolley);
    gun->StartBurst();
    burstRunning_ = true;
    --burstsLeft_;
}

void SoldierBehaviour::UpdateTakeCover(bool) {
    if (Arrived() || now_ - stateSince_ > kMaxCoverRun) Enter(SoldierState::Engage);
}

void SoldierBehaviour::UpdateChase(bool seen) {
    if (seen && FlatDistance(transform().position(), lastSeenPosition_) <= fireRange * kChaseCloseIn) {
        Enter(SoldierState::Engage);
        return;
    }
    if (!seen && now_ - lastSeenTime_ > loseTargetTime) {
        Enter(SoldierState::Search);
        return;
    }
    if (now_ >= repathAt_) {
        Move(lastSeenPosition_, moveSpeed);
        repathAt_ = now_ + kRepathEvery;
    }
}

void SoldierBehaviour::UpdateSearch(bool seen) {
    if (seen) {
        Enter(SoldierState::Engage);
        return;
    }
    const double searching = now_ - stateSince_;
    if ((Arrived() && searching > searchTime) || searching > searchTime + 30) Enter(SoldierState::Idle);
}

// --- cover

bool SoldierBehaviour::FindCoverPoint(Vector3& point) {
    GameObject* t = GetTarget();
    NavMeshAgent* agent = agent_.get();
    const auto mesh = agent ? agent->navMesh() : nullptr;
    if (!t || !mesh) return false;
    const Vector3 threat = aiming_ ? aiming_->TargetPoint() : t->transform().position() + Vector3{0, 1.2f, 0};
    const Vector3 me = transform().position();

    std::vector<Collider*>& candidates = coverCandidates_;
    candidates.clear();
    if (!coverTag.empty()) {
        for (GameObject* go : engine().FindGameObjectsWithTag(coverTag)) {
            for (Collider* c : go->GetComponentsInChildren<Collider>()) {
                if (!c->isTrigger) candidates.push_back(c);
            }
        }
    }
    const bool tagged = !candidates.empty();
    if (!tagged) {
        Physics::OverlapSphere(engine(), me, coverSearchRadius, nearby_, sightMask);
        for (Collider* c : nearby_) {
            const GameObject& go = c->gameObject();
            const bool own = &go == &gameObject() || go.transform().IsChildOf(transform());
            if (IsObstacle(*c) && !own && !IsTargetObject(go)) candidates.push_back(c);
        }
    }

    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : candidates) {
        const Aabb box = c->bounds();
        const Vector3 center = (box.min + box.max) * 0.5f;
        const Vector3 extent = (box.max - box.min) * 0.5f;
        if (!tagged) {
            // Something to crouch behind: standing on the ground, tall enough, not the ground itself.
            if (box.max.y < me.y + minCoverHeight || box.min.y > me.y + 0.5f) continue;
            if (extent.x > 15 || extent.z > 15) continue;
        }
        const Vector3 away = Flat(center - threat).normalized();
        if (away.sqrMagnitude() < 0.5f) continue;
        const float reach = std::fabs(away.x) * extent.x + std::fabs(away.z) * extent.z;
        const Vector3 wanted{center.x + away.x * (reach + kCoverGap), me.y, center.z + away.z * (reach + kCoverGap)};
        const auto onMesh = mesh->SamplePosition(wanted, 1.5f);
        if (!onMesh) continue;
        const Vector3 p = *onMesh;
        if (FlatDistance(p, me) > coverSearchRadius) continue;
        // Hidden at crouching height by this obstacle.
        const Vector3 crouch = p + Vector3::up() * kCrouchHeight;
        RaycastHit blocked;
        if (!c->Raycast(threat, crouch - threat, blocked, (crouch - threat).magnitude())) continue;
        mesh->CalculatePath(me, p, scratchPath_);
        const NavPath& path = scratchPath_;
        if (path.status != NavPathStatus::PathComplete) continue;
        float length = 0;
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
        float score = length;
        if (FlatDistance(p, threat) > fireRange) score += 20;
        // Better still when the target can be fired at over it.
        const Vector3 eyes = p + Vector3::up() * eyeHeight;
        RaycastHit over;
        if (c->Raycast(threat, eyes - threat, over, (eyes - threat).magnitude())) score += 5;
        if (score < best) {
            best = score;
            point = p;
        }
    }
    return best < std::numeric_limits<float>::infinity();
}

} // namespace platform
