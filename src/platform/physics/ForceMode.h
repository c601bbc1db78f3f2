#pragma once

namespace platform {

// How a force given to a rigid body is applied.
enum class ForceMode {
    Force,          // newtons, over the next step (scaled by mass and step)
    Acceleration,   // metres per second squared over the next step, whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange, // metres per second, at once, whatever the mass
};

} // namespace platform
