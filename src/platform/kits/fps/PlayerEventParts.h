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
// it is not active, the game time has reached its next allowed start time and every start
// condition agrees; it stops only when it is active and every stop condition agrees (ForceStart
// and ForceStop ignore all of that).
//
// Times are the running engine's scaled game time (Engine::time().time); with no engine running
// the clock reads 0.
class Activity {
public:
    using ConditionId = unsigned long long;

    bool isActive() const { return active_; }

    bool TryStart() {
        if (active_) return false;
        if (Now() < nextAllowedStartTime_) return false;
        for (const auto& c : startConditions_) {
            if (c.allowed && !c.allowed()) return false;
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
        for (const auto& c : stopConditions_) {
            if (c.allowed && !c.allowed()) return false;
        }
        return ForceStop();
    }
    bool ForceStop() {
        if (!active_) return false;
        active_ = false;
        onStop();
        return true;
    }

    // --- when it may start again
    // TryStart refuses until the game time reaches this (0: at once).
    double nextAllowedStartTime() const { return nextAllowedStartTime_; }
    void SetNextAllowedStartTime(double time) { nextAllowedStartTime_ = time; }
    // "May not start again for `seconds`" from now.
    void BlockStartFor(float seconds) { nextAllowedStartTime_ = Now() + seconds; }

    // --- conditions (each asked on every try; remove them when their owner goes)
    ConditionId AddStartCondition(std::function<bool()> condition) {
        startConditions_.push_back({++lastId_, std::move(condition)});
        return lastId_;
    }
    ConditionId AddStopCondition(std::function<bool()> condition) {
        stopConditions_.push_back({++lastId_, std::move(condition)});
        return lastId_;
    }
    void RemoveCondition(ConditionId id) {
        std::erase_if(startConditions_, [id](const Condition& c) { return c.id == id; });
        std::erase_if(stopConditions_, [id](const Condition& c) { return c.id == id; });
    }

    CallbackList<> onStart;
    CallbackList<> onStop;

private:
    struct Condition {
        ConditionId id;
        std::function<bool()> allowed;
    };
    static double Now();

    bool active_ = false;
    double nextAllowedStartTime_ = 0;
    std::vector<Condition> startConditions_;
    std::vector<Condition> stopConditions_;
    ConditionId lastId_ = 0;
};

// A request the owner of a behaviour answers (auto-reload, add an item, wield a weapon). Without
// a handler every try fails.
template <class... Args>
class Attempt {
public:
    using Handler = std::function<bool(Args...)>;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void ClearHandler() { handler_ = nullptr; }
    bool hasHandler() const { return static_cast<bool>(handler_); }
    bool Try(Args... args) const { return handler_ ? handler_(args...) : false; }

private:
    Handler handler_;
};

} // namespace platform
