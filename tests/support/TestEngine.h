#pragma once

#include "platform/engine/Engine.h"
#include "support/TempFolder.h" // the data folder a test engine runs over

namespace testing_support {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void StepFrames(platform::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

inline void StepSeconds(platform::Engine& engine, double seconds) {
    const double end = engine.time().time + seconds - 1e-6;
    while (engine.time().time < end) engine.Step(kFrame);
}

} // namespace testing_support
