#pragma once

#include <algorithm>
#include <cmath>

namespace desktop {

// Turns the real time between drawn frames into whole steps of game time, so that in a window
// the game keeps to the wall clock whatever the drawing rate: a frame drawn 40 ms after the last
// one runs two or three steps of 1/60 s, one drawn 8 ms after it may run none. Time not yet
// stepped carries over to the next frame. No more than `maxSteps` run for one frame: a machine
// that cannot keep up sees the game slow down rather than fall further behind with every frame
// (the time beyond that is dropped).
//
// The count starts half a step ahead, so that a loop paced at the step's own rate runs exactly
// one step a frame however its frames jitter (by less than half a step either way).
class FixedStep {
public:
    FixedStep(double step, int maxSteps) : step_(step), maxSteps_(maxSteps), owed_(1.5 * step) {}

    // The steps due for a frame drawn `elapsed` seconds of real time after the previous one
    // (after the start for the first frame, which always runs one).
    int Advance(double elapsed) {
        owed_ += std::max(0.0, elapsed);
        int due = static_cast<int>(std::floor(owed_ / step_));
        if (due > maxSteps_) {
            const double kept = (maxSteps_ + 0.5) * step_;
            dropped_ += owed_ - kept;
            owed_ = kept;
            due = maxSteps_;
        }
        owed_ -= due * step_;
        return due;
    }

    // Runs `step(last)` for each step due (see Advance); `last` is true for the frame's last
    // step, the one whose state is drawn. Returns how many ran.
    template <class Step>
    int Run(double elapsed, Step&& step) {
        const int due = Advance(elapsed);
        for (int i = 0; i < due; ++i) step(i + 1 == due);
        return due;
    }

    // Real seconds the game did not catch up on because frames came too slowly.
    double dropped() const { return dropped_; }

private:
    double step_;  // seconds of game time a step
    int maxSteps_; // at most this many for one drawn frame
    double owed_;  // real time not yet stepped
    double dropped_ = 0;
};

} // namespace desktop
