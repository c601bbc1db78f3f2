#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class Collider;
class NavMeshAgent;
class SoldierAiming;
class SoldierGun;
class SoldierHealth;

// What an idle soldier does before it has seen its target.
enum class IdleBehaviour { Stand, Wander };

// Where a soldier is in its fight.
enum class SoldierState {
    Idle,      // standing or wandering around its post
    Engage,    // holding its ground, aiming and firing volleys
    TakeCover, // running to a point behind an obstacle, away from the target
    Chase,     // closing in on a target out of firing range
    Search,    // going to where the target was last seen
};

// The brain of a soldier, on its root next to its NavMeshAgent. Idle, it stands or wanders around
// where it was first placed. It is alerted when its target (the object tagged targetTag) comes
// within alertRange and in sight, a ray from its eyes to the target's chest that no solid static
// collider blocks (moving bodies do not hide the target), or when it is hurt. Alerted, it aims
// (SoldierAiming) and fires volleys of bursts (SoldierGun) while the target is in sight, within
// fireRange and in front of it; between volleys, and when its magazine runs dry, it may run to
// cover behind an obstacle (coverSeekChance); it closes in on a target out of range and searches
// where it last saw one that has hidden for loseTargetTime, then goes back to idling where the
// search ended. A gunshot (Noises) within hearingRange alerts an idle soldier too: it goes to
// search from a point within firing range that has the shot's origin in sight.
//
// Cover: the objects tagged coverTag, or, when the map tags none, the solid static colliders
// around the soldier at least minCoverHeight tall; the point is on the far side of the obstacle
// from the target, on the navigation mesh, reachable, hidden from the target at crouching height
// and, where one exists, with the target still in sight from the soldier's eyes.
//
// When the soldier's ragdoll goes limp, the behaviour switches the soldier's AI off: itself, the
// aiming, the gun, the animation and the navigation agent.
//
// Every random choice goes through the engine's random source.
//
// Data (defaults): "idleBehaviour" ("Stand" or "Wander"), "targetTag" ("Player"), "alertRange"
// (35), "fireRange" (25), "eyeHeight" (1.6), "sightMask" (layers that can block sight; all but 2,
// 10, 11, 22, 25, 26, 27 and 29), "reactionTime" (0.4 s), "aimTolerance" (8 degrees),
// "minBurstsPerVolley" (2), "maxBurstsPerVolley" (4), "minBurstPause" (0.25 s), "maxBurstPause"
// (0.6 s), "minVolleyPause" (1.2 s), "maxVolleyPause" (2.5 s), "coverSeekChance" (0.5),
// "coverSearchRadius" (15), "coverTag" ("Cover"), "minCoverHeight" (0.9), "walkSpeed" (1.5),
// "moveSpeed" (3.5), "wanderRadius" (8), "minWanderPause" (2 s), "maxWanderPause" (5 s),
// "loseTargetTime" (6 s), "searchTime" (6 s), "hearingRange" (250).
class SoldierBehaviour : public Component {
public:
    static constexpr int kDefaultSightMask =
        ~((1 << 2) | (1 << 10) | (1 << 11) | (1 << 22) | (1 << 25) | (1 << 26) | (1 << 27) | (1 << 29));

    // --- idling
    IdleBehaviour idleBehaviour = IdleBehaviour::Stand; // may be changed at any time
    float wanderRadius = 8;
    float minWanderPause = 2;
    float maxWanderPause = 5;
    float walkSpeed = 1.5f;

    // --- awareness
    std::string targetTag = "Player";
    float alertRange = 35;
    float fireRange = 25;
    float eyeHeight = 1.6f;
    int sightMask = kDefaultSightMask;
    float loseTargetTime = 6;
    float searchTime = 6;
    float hearingRange = 250;

    // --- firing
    float reactionTime = 0.4f;
    float aimTolerance = 8;
    int minBurstsPerVolley = 2;
    int maxBurstsPerVolley = 4;
    float minBurstPause = 0.25f;
    float maxBurstPause = 0.6f;
    float minVolleyPause = 1.2f;
    float maxVolleyPause = 2.5f;

    // --- moving and cover
    float moveSpeed = 3.5f;
    float coverSeekChance = 0.5f;
    float coverSearchRadius = 15;
    std::string coverTag = "Cover";
    float minCoverHeight = 0.9f;

    // --- state
    SoldierState state() const { return state_; }
    bool isAlerted() const { return state_ != SoldierState::Idle; }
    // Whether the target is in sight now (range and line of sight).
    bool CanSeeTarget();
    GameObject* GetTarget();
    // The eyes, above the root.
    Vector3 EyePosition() const;
    // The centre of its wandering: where the soldier was first placed, or where its last
    // search ended.
    Vector3 home() const { return home_; }
    // Alerts the soldier to a target position it cannot see (it was shot from there).
    void Alert(Vector3 targetPosition);
    // A cover point against the target now, if one is found (see above).
    bool FindCoverPoint(Vector3& point);
    // A reachable point within firing range from which `spot` (a noise; the target when it made
    // it) is in sight, the nearest of those tried.
    bool FindVantagePoint(Vector3 spot, Vector3& point);

    void Load(Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Enter(SoldierState state);
    void Hear(Vector3 position, float range);
    // Whether nothing solid stands between the two points (the target and the soldier itself
    // do not count; moving bodies and triggers hide nothing).
    bool ClearSight(Vector3 from, Vector3 to) const;
    void UpdateIdle(bool seen);
    void UpdateEngage(bool seen);
    void UpdateTakeCover(bool seen);
    void UpdateChase(bool seen);
    void UpdateSearch(bool seen);
    bool Move(Vector3 destination, float speed);
    void Halt();
    bool Arrived() const;
    bool AimedAtTarget() const;
    float Draw(float lo, float hi);
    int Draw(int lo, int hi);
    bool IsTargetObject(const GameObject& object) const;
    bool IsObstacle(const Collider& collider) const;

    Ref<NavMeshAgent> agent_;
    Ref<SoldierAiming> aiming_;
    Ref<SoldierGun> gun_;
    Ref<SoldierHealth> health_;
    Ref<GameObject> target_;
    SoldierState state_ = SoldierState::Idle;
    Vector3 home_;
    bool homeKnown_ = false;
    double now_ = 0;
    double stateSince_ = 0;
    double wanderAt_ = 0;    // when the next wander walk starts
    bool wandering_ = false; // walking to a wander point
    Vector3 lastSeenPosition_;
    double lastSeenTime_ = -1e9;
    double nextBurstAt_ = 0;
    int burstsLeft_ = 0;
    bool burstRunning_ = false;
    bool wasReloading_ = false;
    double repathAt_ = 0;
    int noiseListener_ = 0; // id with Noises while enabled
    // Kept between cover searches so that a search does not allocate.
    std::vector<Collider*> coverCandidates_;
    std::vector<Collider*> nearby_;
    NavPath scratchPath_; // the paths tried for cover and vantage points
};

} // namespace platform
