#pragma once

#include <string>

#include "mission/input/TouchAxisFeeder.h"

namespace game {

// Feeds the on-screen joystick into the first-person kit: while enabled, the player's movement
// axes ("Horizontal", "Vertical") are asked of the touch controls as well.
class InputController : public TouchAxisFeeder {
public:
    InputController() : TouchAxisFeeder(&platform::MobileInput::moveAxisSource) {}

    // The touch controls' axis of that name this frame.
    float GetMove(const std::string& axisName) { return TouchAxis(axisName); }
};

} // namespace game
