#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace platform {

// The running tweens. Each frame, after the component Updates, every playing tween advances by
// the frame's scaled time (unscaled for SetUpdate(true)); tweens made during that pass start
// with the next frame. Tweens whose target is gone are dropped.
class Tweens : public EngineSystem {
public:
    explicit Tweens(Engine& engine) : EngineSystem(engine, {FramePhase::Tweens}) {}

    // A tween of any value from getter() to `end` over `duration` seconds. `life` is the object
    // the tween dies with and `key` what Kill(key) matches (both may be null).
    template <class T>
    Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration,
             const Object* life = nullptr, const void* key = nullptr);

    // Kills the tweens of a target key; returns how many.
    int Kill(const void* key, bool complete = false);
    int KillAll(bool complete = false);
    // Tweens that are alive (playing or not).
    int ActiveCount() const;
    std::vector<Tween> TweensOf(const void* key) const;

    void RunPhase(FramePhase phase) override;

private:
    Tween Add(std::shared_ptr<detail::TweenCore> core, float duration, const Object* life, const void* key);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

namespace detail {
template <class T>
T LerpValue(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline Color LerpValue(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
template <class T>
T AddValue(const T& a, const T& b) {
    return a + b;
}
template <>
inline Color AddValue(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
template <class T>
T SubValue(const T& a, const T& b) {
    return a - b;
}
template <>
inline Color SubValue(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
} // namespace detail

template <class T>
Tween Tweens::To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration,
                 const Object* life, const void* key) {
    auto core = std::make_shared<detail::TweenCore>();
    struct Ends {
        T start{};
        T end{};
    };
    auto ends = std::make_shared<Ends>();
    ends->end = end;
    detail::TweenCore* raw = core.get();
    core->startup = [raw, ends, getter] {
        const T current = getter();
        if (raw->relative) ends->end = detail::AddValue(current, ends->end);
        if (raw->from) {
            ends->start = ends->end;
            ends->end = current;
        } else {
            ends->start = current;
        }
    };
    core->apply = [ends, setter](float p, int loop) {
        const T delta = detail::SubValue(ends->end, ends->start);
        T v = detail::LerpValue(ends->start, ends->end, p);
        for (int i = 0; i < loop; ++i) v = detail::AddValue(v, delta);
        setter(v);
    };
    return Add(std::move(core), duration, life, key);
}

} // namespace platform
