#pragma once

#include "platform/input/TouchControl.h"
#include "platform/util/ListenerList.h"

namespace platform {

// An on-screen button held by a finger ("Attack"): pressed from the moment a finger goes down
// on it until that finger lifts (or slides out, unless trackOutside).
class TouchButton : public TouchControl {
public:
    bool pressed() const { return isLive() && isTracking(); }

    ListenerList<void()> onPressed;
    ListenerList<void()> onReleased;

protected:
    void OnPress(Vector2 screen) override;
    void OnRelease() override;
};

} // namespace platform
