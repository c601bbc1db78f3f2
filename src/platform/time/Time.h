#pragma once

namespace platform {

// Game time of the running engine. Set by the engine at the start of every frame.
struct Time {
    float deltaTime = 0;         // scaled duration of this frame
    float unscaledDeltaTime = 0; // real duration of this frame
    double time = 0;             // scaled time since start, at the start of this frame
    double unscaledTime = 0;     // unscaled time since start
    float timeScale = 1;         // how fast game time runs (0 pauses it)
    int frameCount = 0;          // frames started so far
    int targetFrameRate = -1;    // frame rate the front end aims at (-1: as fast as it can)
};

} // namespace platform
