#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Easing curves: how a tween's progress (0 to 1 in time) maps to progress in value. Back curves
// overshoot (below 0 or above 1) and come back.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

// The eased progress at `t` (clamped to 0..1); 0 at 0 and 1 at 1 for every curve.
float Evaluate(Ease ease, float t);
// A curve by its name in data ("Linear", "OutBack", ...).
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace platform
