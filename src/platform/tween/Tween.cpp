#include "platform/tween/Tween.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/log/Log.h"

namespace platform {
namespace detail {
namespace {

void Call(const std::function<void()>& f, const char* what) {
    if (!f) return;
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween ") + what + " callback failed: " + e.what());
    }
}

// Time within this of a boundary counts as having reached it (float frame steps do not add up
// to exact seconds).
constexpr double kTimeSlack = 1e-6;

} // namespace

void TweenCore::Startup() {
    if (started) return;
    started = true;
    if (startup) startup();
}

void TweenCore::ApplyAt(double t) {
    if (!apply) return;
    if (duration <= 0) {
        apply(Evaluate(ease, 1), 0);
        return;
    }
    int loop = static_cast<int>(std::floor(t / duration));
    double local = t - static_cast<double>(loop) * duration;
    if (loops >= 0 && loop >= loops) {
        // The very end: the last loop at its end.
        loop = loops - 1;
        local = duration;
    }
    float p = static_cast<float>(local / duration);
    if (loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    apply(Evaluate(ease, p), loopType == LoopType::Incremental ? loop : 0);
}

void TweenCore::GoToEnd() {
    Startup();
    const double total = loops < 0 ? duration : static_cast<double>(duration) * loops;
    elapsed = total;
    if (loops < 0) {
        // An endless tween ends where its first loop ends.
        if (apply) apply(Evaluate(ease, 1), 0);
    } else {
        ApplyAt(total);
        completedLoops = loops;
    }
}

void TweenCore::FinishAndComplete() {
    complete = true;
    playing = false;
    Call(onComplete, "completion");
    if (autoKill && active) Kill(false);
}

void TweenCore::Step(float frameTime) {
    if (!active || !playing || complete) return;
    if (!TargetAlive()) {
        active = false;
        playing = false;
        return;
    }
    double dt = frameTime;
    if (delayElapsed < delay - kTimeSlack) {
        delayElapsed += dt;
        if (delayElapsed < delay - kTimeSlack) return;
        dt = std::max(0.0, delayElapsed - delay);
        delayElapsed = delay;
    }
    Startup();
    if (!active || !TargetAlive()) return;
    const double total = loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration) * loops;
    elapsed += dt;
    const bool done = duration <= 0 || elapsed >= total - kTimeSlack;
    if (done) elapsed = duration <= 0 ? 0 : total;
    const int loopsNow = done ? (loops < 0 ? completedLoops + 1 : loops)
                              : static_cast<int>(std::floor((elapsed + kTimeSlack) / duration));
    ApplyAt(elapsed);
    for (; completedLoops < loopsNow; ++completedLoops) {
        Call(onStepComplete, "loop");
        if (!active) return;
    }
    Call(onUpdate, "update");
    if (!active) return;
    if (done) FinishAndComplete();
}

void TweenCore::Kill(bool completeFirst) {
    if (!active) return;
    if (completeFirst && !complete && TargetAlive()) {
        GoToEnd();
        complete = true;
        Call(onComplete, "completion");
    }
    active = false;
    playing = false;
    Call(onKill, "kill");
}

} // namespace detail

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        core_->loops = loops < 0 ? -1 : std::max(loops, 1);
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(seconds, 0.0f);
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core_) core_->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (core_) core_->relative = relative;
    return *this;
}
Tween& Tween::From() {
    if (core_) core_->from = true;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (core_) core_->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core_) core_->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    if (core_) core_->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}
void Tween::Pause() {
    if (core_ && core_->active) core_->playing = false;
}
void Tween::Play() {
    if (core_ && core_->active && !core_->complete) core_->playing = true;
}
void Tween::Restart(bool includeDelay) {
    if (!core_ || !core_->active || !core_->TargetAlive()) return;
    auto& c = *core_;
    c.Startup();
    c.elapsed = 0;
    c.completedLoops = 0;
    c.delayElapsed = includeDelay ? 0 : c.delay;
    c.complete = false;
    c.playing = true;
    c.ApplyAt(0);
}
void Tween::Rewind() {
    if (!core_ || !core_->active || !core_->TargetAlive()) return;
    auto& c = *core_;
    c.elapsed = 0;
    c.completedLoops = 0;
    c.delayElapsed = 0;
    c.complete = false;
    c.playing = false;
    if (c.started) c.ApplyAt(0);
}
void Tween::Complete() {
    if (!core_ || !core_->active || core_->complete || !core_->TargetAlive()) return;
    core_->GoToEnd();
    core_->FinishAndComplete();
}

bool Tween::IsActive() const { return core_ && core_->active && core_->TargetAlive(); }
bool Tween::IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return core_->duration;
    if (core_->loops < 0) return std::numeric_limits<float>::infinity();
    return core_->duration * static_cast<float>(core_->loops);
}
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0; }
int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

} // namespace platform
