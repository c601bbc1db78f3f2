#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/kits/CallbackList.h"

namespace platform {

// The small pieces a player event hub is made of: watched values, activities that start and
// stop, and attempts answered by whoever owns the behaviour.

// A value others read and watch. Set calls onChanged (with the new value) only when it changes.
template <class T>
class Value {
public:
    Value() = default;
    explicit Value(T initial) : value_(std::move(initial)) {}

    const T& Get() const { return value_; }
    void Set(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        onChanged(value_);
    }

    CallbackList<const T&> onChanged;

private:
    T value_{};
};

// Something the player does for a while (attacking, reloading, being dead). It starts only when
// it is not active and every start condition agrees; it stops only when it is active and every
// stop condition agrees (ForceStop ignores them).
class Activity {
public:
    bool isActive() const { return active_; }

    bool TryStart() {
        if (active_) return false;
        for (const auto& allowed : startConditions_) {
            if (allowed && !allowed()) return false;
        }
        return ForceStart();
    }
    // Starts whatever the start conditions say (a death cannot be refused).
    bool ForceStart() {
        if (active_) return false;
        active_ = true;
        onStart();
        return true;
    }
    bool TryStop() {
        if (!active_) return false;
        for (const auto& allowed : stopConditions_) {
            if (allowed && !allowed()) return false;
        }
        return ForceStop();
    }
    bool ForceStop() {
        if (!active_) return false;
        active_ = false;
        onStop();
        return true;
    }

    void AddStartCondition(std::function<bool()> condition) { startConditions_.push_back(std::move(condition)); }
    void AddStopCondition(std::function<bool()> condition) { stopConditions_.push_back(std::move(condition)); }

    CallbackList<> onStart;
    CallbackList<> onStop;

private:
    bool active_ = false;
    std::vector<std::function<bool()>> startConditions_;
    std::vector<std::function<bool()>> stopConditions_;
};

// A request the owner of a behaviour answers (auto-reload, add an item, wield a weapon). Without
// a handler every try fails.
template <class... Args>
class Attempt {
public:
    using Handler = std::function<bool(Args...)>;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    bool hasHandler() const { return static_cast<bool>(handler_); }
    bool Try(Args... args) const { return handler_ ? handler_(args...) : false; }

private:
    Handler handler_;
};

} // namespace platform
