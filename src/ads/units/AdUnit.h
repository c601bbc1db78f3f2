#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace platform {
class AdNetwork;
}

namespace game {

// What the second network's four ad units share: the ad unit id, the interval before a
// re-request and the one pending delayed re-request. A unit requests its ad on its first frame.
//
// Data: "adUnitId" (default: Config/Ads's adUnitIds under the unit's type name),
// "_requestTimeInterval" (seconds).
class AdUnit : public platform::Component {
public:
    std::string adUnitId;                        // the network's ad unit id (a setting)
    float _requestTimeInterval;                  // seconds to wait before a re-request
    platform::RoutineId _delayTimeCoroutine = 0; // the pending delayed re-request; 0: none

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void Start() override { Request(); }
    // Routines stop with the object; a re-request stopped that way is no longer pending.
    void OnDisable() override { _delayTimeCoroutine = 0; }

protected:
    explicit AdUnit(float requestTimeInterval) : _requestTimeInterval(requestTimeInterval) {}

    // The unit's request operation: on the first frame and at the end of each delayed re-request.
    virtual void Request() = 0;
    // Starts the delayed re-request unless one is pending.
    void StartDelayTime();
    // Stops a pending delayed re-request.
    void StopDelayTime();
    bool isDelayPending() const { return _delayTimeCoroutine != 0; }
    // The second network of this run; nullptr: none (nothing ever loads).
    platform::AdNetwork* Network() const;

private:
    platform::Routine DelayTime();
};

} // namespace game
