#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace platform {

enum class LoopType {
    Restart,     // each loop starts again from the start value
    Yoyo,        // loops go forwards and backwards in turn
    Incremental, // each loop goes on from where the last ended
};

namespace detail {
struct TweenCore;
}

// A handle to a running tween (made by the DO… shortcuts or Tweens::To). Copies share the
// tween; a default handle, or one whose tween was killed, does nothing and reports inactive.
// The setters return the handle so they chain:
//   DOScale(t, 1.2f, 1.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo).OnComplete(f);
// Start values are taken when the tween starts (after its delay). A tween whose target is
// destroyed dies quietly, without its completion callback.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // --- settings (before or while it runs)
    Tween& SetEase(Ease ease);
    // `loops` times in all (-1: without end).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: advances by unscaled time, so it runs while the game is paused.
    Tween& SetUpdate(bool ignoreTimeScale);
    // false: stays alive when complete, so it can be restarted (true by default).
    Tween& SetAutoKill(bool autoKill);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Runs from the end value given to the target's current value instead.
    Tween& From();
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback); // after every loop
    Tween& OnUpdate(std::function<void()> callback);       // after every step
    Tween& OnKill(std::function<void()> callback);

    // --- control
    // Stops and forgets the tween; with `complete` it first jumps to its end (callbacks run).
    void Kill(bool complete = false);
    void Pause();
    // Resumes a paused tween (a complete tween needs Restart).
    void Play();
    // From the start value again, and plays.
    void Restart(bool includeDelay = true);
    // Back to the start value, paused.
    void Rewind();
    // Jumps to the end value; runs the completion callback.
    void Complete();

    // --- state
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop's length, or all loops' (infinity for endless loops); delay not included.
    float Duration(bool includeLoops = true) const;
    // Time played after the delay, over all loops.
    float Elapsed() const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& other) const { return core_ == other.core_; }

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

private:
    std::shared_ptr<detail::TweenCore> core_;
};

namespace detail {

// The shared state of one tween; Tweens advances it.
struct TweenCore {
    // The target: its life token (the tween dies with it) and the key Kill-by-target matches.
    std::shared_ptr<bool> alive;
    const void* targetKey = nullptr;
    // Reads the start value (and, for From or relative tweens, fixes the ends).
    std::function<void()> startup;
    // Sets the target to progress p of the way (eased; may be outside 0..1), with `loop`
    // whole loops added for incremental loops.
    std::function<void(float p, int loop)> apply;

    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool relative = false;
    bool from = false;

    bool active = true;
    bool playing = true;
    bool started = false;
    bool complete = false;
    double delayElapsed = 0; // double: many small frame steps add up exactly enough
    double elapsed = 0;
    int completedLoops = 0;

    std::function<void()> onComplete, onStepComplete, onUpdate, onKill;

    bool TargetAlive() const { return !alive || *alive; }
    // Advances by dt seconds.
    void Step(float frameTime);
    void Startup();
    void ApplyAt(double elapsedTime);
    void GoToEnd();
    void FinishAndComplete();
    void Kill(bool complete);
};

} // namespace detail

} // namespace platform
