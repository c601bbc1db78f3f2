#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

// A shot's tracer: a trail that runs from the muzzle to the impact at moveSpeed and is destroyed
// on arrival, or after destryTime at the latest. Taken from the mission's pool and returned
// there (made and destroyed when there is no mission).
//
// Data: "moveSpeed" (10 m/s), "destryTime" (1 s).
class BulletTrack : public platform::Component {
public:
    static constexpr float kArrivalDistance = 0.3f; // destroyed once this close to the end

    platform::Vector3 _startPositon;
    platform::Vector3 _endPosition;
    float moveSpeed = 10;        // metres per second
    float destryTime = 1;        // seconds before it goes in any case
    platform::Vector3 direction; // from the start to the end, normalized
    bool isCanDoMove = false;    // running

    // Starts the tracer at `start` toward `end`.
    void DoMove(platform::Vector3 start, platform::Vector3 end);

    void Load(platform::Fields& fields) override;
    // Moves toward the end (never past it) and goes once there.
    void Update() override;

private:
    // Back to the pool, unless this use is over already.
    void ReturnToPool(unsigned use);

    unsigned uses_ = 0; // uses of this tracer so far
};

} // namespace game
