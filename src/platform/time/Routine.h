#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

using RoutineId = unsigned long long;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0;          // for Seconds and SecondsRealtime
    std::function<bool()> until; // for Until
};

// A timed routine: a C++20 coroutine started with Component::StartCoroutine. It runs at once up
// to its first co_await and then resumes as its waits end, on the main thread:
//
//   Routine Splash::LoadingStartScene() {
//       co_await WaitForSeconds(0.5f);
//       ...
//   }
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Coroutine frames come from per-thread lists of freed frames of their size class, so a
        // routine started every shot allocates nothing once as many have run at once before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits `seconds` of scaled game time (at least until the next frame).
inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {{RoutineWait::Kind::Seconds, seconds, {}}}; }
// Waits `seconds` of unscaled time.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {{RoutineWait::Kind::SecondsRealtime, seconds, {}}};
}
// Resumes in the next frame, after the Updates.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
// Resumes at the end of this frame, after drawing.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}}}; }
// Resumes in the first frame (after this one) in which `condition` holds, checked after the Updates.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0, std::move(condition)}};
}

} // namespace platform
