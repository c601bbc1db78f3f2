#include "platform/time/Scheduler.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <string>

#include "platform/log/Log.h"
#include "platform/object/Component.h"

namespace platform {
namespace {
// Frame times are sums of float steps; a wait that is due within this margin is due.
constexpr double kTimeEpsilon = 1e-6;

// Freed coroutine frames by size class (64 bytes apart), linked through their first bytes; larger
// frames go straight to the allocator. The lists are freed when their thread ends.
class FrameLists {
public:
    static constexpr std::size_t kClassSize = 64;
    static constexpr std::size_t kClasses = 32;

    ~FrameLists() {
        for (Free* head : heads_) {
            while (head) ::operator delete(std::exchange(head, head->next));
        }
    }
    static std::size_t ClassOf(std::size_t size) { return (size + kClassSize - 1) / kClassSize; }
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (Free* f = heads_[c]) {
            heads_[c] = f->next;
            return f;
        }
        return ::operator new(c* kClassSize);
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        heads_[c] = ::new (frame) Free{heads_[c]};
    }

private:
    struct Free {
        Free* next;
    };
    std::array<Free*, kClasses> heads_{};
};

FrameLists& Frames() {
    thread_local FrameLists lists;
    return lists;
}

// Takes a spare entry or makes one. A new entry makes room for every entry there is on the
// spare list too (`live` are the others), so that retiring them never allocates.
template <class Entry>
std::unique_ptr<Entry> TakeSpare(std::vector<std::unique_ptr<Entry>>& spare, std::size_t live) {
    if (spare.empty()) {
        if (spare.capacity() < live + 1) spare.reserve(2 * (live + 1));
        return std::make_unique<Entry>();
    }
    std::unique_ptr<Entry> entry = std::move(spare.back());
    spare.pop_back();
    return entry;
}

// Moves the entries that are `gone` from `live` to `spare`, reset (what they held is let go
// now), keeping the order of the rest.
template <class Entry, class Gone>
void Retire(std::vector<std::unique_ptr<Entry>>& live, std::vector<std::unique_ptr<Entry>>& spare, Gone gone) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (gone(*live[i])) {
            *live[i] = Entry{};
            spare.push_back(std::move(live[i]));
        } else if (kept != i) {
            live[kept++] = std::move(live[i]);
        } else {
            ++kept;
        }
    }
    live.resize(kept);
}

std::string Describe(const Component* owner) {
    if (!owner) return "?";
    return owner->gameObject().name() + " (" + owner->typeName() + ")";
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Frames().Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { Frames().Give(frame, size); }

Scheduler::~Scheduler() {
    for (auto& r : routines_) {
        if (r && r->handle) r->handle.destroy();
    }
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    if (!routine) return 0;
    auto entry = TakeSpare(spareRoutines_, routines_.size());
    entry->id = nextRoutine_++;
    entry->handle = routine.Release();
    entry->owner = &owner;
    entry->ownerAlive = owner.lifeToken();
    const RoutineId id = entry->id;
    // A routine runs at once up to its first wait.
    if (Resume(*entry)) {
        routines_.push_back(std::move(entry));
    } else {
        entry->handle.destroy();
        *entry = RoutineEntry{};
        spareRoutines_.push_back(std::move(entry));
    }
    return id;
}

void Scheduler::Kill(RoutineEntry& entry) {
    if (!entry.handle) return;
    if (&entry == resuming_) {
        // A routine that deactivates or destroys its own object: its frame is still on the stack.
        entry.stopRequested = true;
        return;
    }
    entry.handle.destroy();
    entry.handle = {};
    needsSweep_ = true;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& r : routines_) {
        if (r && r->id == id) Kill(*r);
    }
    if (!running_ && !resuming_) Sweep();
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& r : routines_) {
        if (r && r->owner == &owner) Kill(*r);
    }
    if (!running_ && !resuming_) Sweep();
}

unsigned long long Scheduler::Invoke(Component& owner, std::function<void()> call, float delay, float repeatRate) {
    auto entry = TakeSpare(spareInvokes_, invokes_.size());
    entry->id = nextInvoke_++;
    entry->owner = &owner;
    entry->ownerAlive = owner.lifeToken();
    entry->call = std::move(call);
    entry->dueTime = time_.time + std::max(0.0f, delay);
    entry->repeatRate = repeatRate;
    entry->createdFrame = time_.frameCount;
    const auto id = entry->id;
    invokes_.push_back(std::move(entry));
    return id;
}

void Scheduler::CancelInvoke(unsigned long long id) {
    for (auto& e : invokes_) {
        if (e->id == id) e->cancelled = true;
    }
    needsSweep_ = true;
    if (!running_) Sweep();
}

void Scheduler::CancelInvokes(const Component& owner) {
    for (auto& e : invokes_) {
        if (e->owner == &owner) e->cancelled = true;
    }
    needsSweep_ = true;
    if (!running_) Sweep();
}

bool Scheduler::IsInvoking(const Component& owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const auto& e) { return e->owner == &owner && !e->cancelled && *e->ownerAlive; });
}

void Scheduler::Prepare(RoutineEntry& entry) {
    const RoutineWait& w = entry.handle.promise().wait;
    entry.suspendedFrame = time_.frameCount;
    switch (w.kind) {
    case RoutineWait::Kind::Seconds:
        entry.wakeTime = time_.time + w.seconds;
        break;
    case RoutineWait::Kind::SecondsRealtime:
        entry.wakeTime = time_.unscaledTime + w.seconds;
        break;
    default:
        entry.wakeTime = 0;
        break;
    }
}

bool Scheduler::Resume(RoutineEntry& entry) {
    RoutineEntry* outer = resuming_; // a routine may start another one
    resuming_ = &entry;
    try {
        entry.handle.resume();
    } catch (const std::exception& e) {
        resuming_ = outer;
        Log::Error("routine of " + Describe(entry.owner) + " failed: " + e.what());
        return false;
    }
    resuming_ = outer;
    if (entry.stopRequested) return false;
    if (auto err = entry.handle.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            Log::Error("routine of " + Describe(entry.owner) + " failed: " + e.what());
        } catch (...) {
            Log::Error("routine of " + Describe(entry.owner) + " failed");
        }
        return false;
    }
    if (entry.handle.done()) return false;
    Prepare(entry);
    return true;
}

bool Scheduler::IsDue(const RoutineEntry& entry, bool endOfFrame) const {
    const RoutineWait& w = entry.handle.promise().wait;
    if (endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame && entry.suspendedFrame <= time_.frameCount;
    if (w.kind == RoutineWait::Kind::EndOfFrame) return false;
    if (entry.suspendedFrame >= time_.frameCount) return false;
    switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::Seconds:
        return time_.time + kTimeEpsilon >= entry.wakeTime;
    case RoutineWait::Kind::SecondsRealtime:
        return time_.unscaledTime + kTimeEpsilon >= entry.wakeTime;
    case RoutineWait::Kind::Until:
        return !w.until || w.until();
    case RoutineWait::Kind::EndOfFrame:
        return false;
    }
    return false;
}

void Scheduler::RunTimed() {
    running_ = true;
    const std::size_t routineCount = routines_.size();
    for (std::size_t i = 0; i < routineCount; ++i) {
        RoutineEntry* r = routines_[i].get();
        if (!r->handle) continue;
        if (!*r->ownerAlive || !r->owner->gameObject().activeInHierarchy()) {
            r->handle.destroy();
            r->handle = {};
            needsSweep_ = true;
            continue;
        }
        if (!IsDue(*r, false)) continue;
        if (!Resume(*r)) {
            r->handle.destroy();
            r->handle = {};
            needsSweep_ = true;
        }
    }
    const std::size_t invokeCount = invokes_.size();
    for (std::size_t i = 0; i < invokeCount; ++i) {
        InvokeEntry* e = invokes_[i].get();
        if (e->cancelled) continue;
        if (!*e->ownerAlive) {
            e->cancelled = true;
            needsSweep_ = true;
            continue;
        }
        if (e->createdFrame >= time_.frameCount || time_.time + kTimeEpsilon < e->dueTime) continue;
        if (e->repeatRate > 0) {
            e->dueTime += e->repeatRate;
            e->createdFrame = time_.frameCount;
        } else {
            e->cancelled = true;
            needsSweep_ = true;
        }
        auto call = e->call; // the entry may be cancelled or outlived by the call
        try {
            call();
        } catch (const std::exception& ex) {
            Log::Error("invocation of " + Describe(e->owner) + " failed: " + ex.what());
        }
    }
    running_ = false;
    Sweep();
}

void Scheduler::RunEndOfFrame() {
    running_ = true;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry* r = routines_[i].get();
        if (!r->handle) continue;
        if (!*r->ownerAlive) {
            r->handle.destroy();
            r->handle = {};
            needsSweep_ = true;
            continue;
        }
        if (!IsDue(*r, true)) continue;
        if (!Resume(*r)) {
            r->handle.destroy();
            r->handle = {};
            needsSweep_ = true;
        } else if (r->handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame) {
            r->suspendedFrame = time_.frameCount + 1; // the next frame's end at the earliest
        }
    }
    running_ = false;
    Sweep();
}

void Scheduler::Sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    Retire(routines_, spareRoutines_, [](const RoutineEntry& r) { return !r.handle; });
    Retire(invokes_, spareInvokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

} // namespace platform
