#pragma once

#include <string>

#include "mission/input/TouchAxisFeeder.h"

namespace game {

// Feeds the on-screen look pad into the first-person kit: while enabled, the player's look axes
// ("Mouse X", "Mouse Y") are asked of the touch controls as well.
class LookController : public TouchAxisFeeder {
public:
    LookController() : TouchAxisFeeder(&platform::MobileInput::lookAxisSource) {}

    // The touch controls' axis of that name this frame.
    float GetLook(const std::string& axisName) { return TouchAxis(axisName); }
};

} // namespace game
