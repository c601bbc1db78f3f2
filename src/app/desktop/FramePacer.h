#pragma once

#include <cstdint>

namespace desktop {

// Holds the frame loop to a steady rate on the real clock (how many fixed steps of game time a
// frame runs is FixedStep's business). A frame that ran late starts the count afresh instead of
// hurrying the next ones.
class FramePacer {
public:
    explicit FramePacer(double framesPerSecond);
    // Sleeps until the next frame is due.
    void Wait();

private:
    std::uint64_t ticksPerFrame_;
    std::uint64_t next_;
};

} // namespace desktop
