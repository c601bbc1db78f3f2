#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

Tween Tweens::Add(std::shared_ptr<detail::TweenCore> core, float duration, const Object* life, const void* key) {
    core->duration = std::max(duration, 0.0f);
    if (life) core->alive = life->lifeToken();
    core->targetKey = key ? key : life;
    tweens_.push_back(core);
    return Tween(std::move(core));
}

void Tweens::RunPhase(FramePhase /*phase*/) {
    const Time& time = engine().time();
    const size_t n = tweens_.size(); // tweens made during this pass wait for the next frame
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        const std::shared_ptr<detail::TweenCore> t = tweens_[i];
        t->Step(t->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
    }
    std::erase_if(tweens_, [](const auto& t) { return !t->active || !t->TargetAlive(); });
}

int Tweens::Kill(const void* key, bool complete) {
    int count = 0;
    for (const Tween& t : TweensOf(key)) {
        Tween copy = t;
        copy.Kill(complete);
        ++count;
    }
    return count;
}

int Tweens::KillAll(bool complete) {
    int count = 0;
    const auto all = tweens_;
    for (const auto& c : all) {
        if (!c->active) continue;
        c->Kill(complete);
        ++count;
    }
    return count;
}

int Tweens::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->active && t->TargetAlive(); }));
}

std::vector<Tween> Tweens::TweensOf(const void* key) const {
    std::vector<Tween> out;
    if (!key) return out;
    for (const auto& c : tweens_) {
        if (c->active && c->targetKey == key) out.emplace_back(c);
    }
    return out;
}

} // namespace platform
