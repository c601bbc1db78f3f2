#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/time/Routine.h"
#include "platform/time/Time.h"

namespace platform {

class Component;

// Runs timed routines and delayed invocations for the engine. Each belongs to a component and
// goes with it: routines also stop when the component's object is deactivated.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    std::size_t RoutineCount() const { return routines_.size(); }

    unsigned long long Invoke(Component& owner, std::function<void()> call, float delay, float repeatRate);
    void CancelInvoke(unsigned long long id);
    void CancelInvokes(const Component& owner);
    bool IsInvoking(const Component& owner) const;

    // After the Updates: routines waiting for time, the next frame or a condition, then the
    // invocations that are due. Nothing started during this pass runs again in it.
    void RunTimed();
    // After drawing: routines waiting for the end of the frame.
    void RunEndOfFrame();

private:
    struct RoutineEntry {
        RoutineId id;
        Routine::Handle handle;
        const Component* owner;
        std::shared_ptr<bool> ownerAlive;
        int suspendedFrame;
        double wakeTime;            // scaled or unscaled, per wait kind
        bool stopRequested = false; // stopped while it was running: destroyed once it suspends
    };
    struct InvokeEntry {
        unsigned long long id;
        const Component* owner;
        std::shared_ptr<bool> ownerAlive;
        std::function<void()> call;
        double dueTime;
        float repeatRate; // <= 0: once
        int createdFrame;
        bool cancelled = false;
    };

    // Resumes the routine; returns false when it has finished (or failed) and must go.
    bool Resume(RoutineEntry& entry);
    void Prepare(RoutineEntry& entry);
    bool IsDue(const RoutineEntry& entry, bool endOfFrame) const;
    void Sweep();
    // Destroys a routine's coroutine now, or, when it is the one running, as soon as it suspends.
    void Kill(RoutineEntry& entry);

    const Time& time_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    // Entries that have gone, kept for the next ones (a shot starts a routine and an invocation).
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
    std::vector<std::unique_ptr<InvokeEntry>> spareInvokes_;
    RoutineId nextRoutine_ = 1;
    unsigned long long nextInvoke_ = 1;
    bool running_ = false;
    RoutineEntry* resuming_ = nullptr; // the routine whose code is running now
    bool needsSweep_ = false;
};

} // namespace platform
