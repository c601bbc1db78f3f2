#include "app/desktop/FramePacer.h"

#include <SDL.h>

namespace desktop {

FramePacer::FramePacer(double framesPerSecond)
    : ticksPerFrame_(static_cast<std::uint64_t>(static_cast<double>(SDL_GetPerformanceFrequency()) / framesPerSecond)),
      next_(SDL_GetPerformanceCounter() + ticksPerFrame_) {}

void FramePacer::Wait() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (now > next_ + ticksPerFrame_) {
        next_ = now + ticksPerFrame_;
        return;
    }
    while (now < next_) {
        const std::uint64_t ms = (next_ - now) * 1000 / frequency;
        if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
        now = SDL_GetPerformanceCounter();
    }
    next_ += ticksPerFrame_;
}

} // namespace desktop
