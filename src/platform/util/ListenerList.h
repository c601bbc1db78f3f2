#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

// Listeners, called in the order they were added. Every listener list of the engine keeps this
// one rule:
//   - a listener added while the list is being called is first called by the next call;
//   - a listener removed while the list is being called is not called after that, not even later
//     in the same call (it may belong to an object that is going away); Clear() counts as
//     removing every listener;
//   - a listener that throws is logged ("<what> failed: <error>") and the others still run; the
//     caller sees no error.
// A listener may remove itself while it runs. Removing an id that is not there does nothing.
// Main thread only.
//
//   ListenerList<void(float)> onDamaged{"damage listener"};
//   const auto id = onDamaged.Add([](float amount) { ... });
//   onDamaged(12.5f);
//   onDamaged.Remove(id);
template <class Signature>
class ListenerList;

template <class R, class... Args>
class ListenerList<R(Args...)> {
public:
    using Listener = std::function<R(Args...)>;
    using Id = unsigned long long;

    // `what` names these listeners in the error log.
    explicit ListenerList(const char* what = "listener") : what_(what) {}
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    Id Add(Listener listener) {
        if (!state_) state_ = std::make_shared<State>();
        state_->entries.push_back(std::make_shared<Entry>(Entry{++lastId_, std::move(listener)}));
        return lastId_;
    }
    void Remove(Id id) {
        if (!state_) return;
        for (const auto& e : state_->entries) {
            if (e->id == id) state_->MarkRemoved(*e);
        }
        state_->Compact();
    }
    void Clear() {
        if (!state_) return;
        for (const auto& e : state_->entries) state_->MarkRemoved(*e);
        state_->Compact();
    }
    std::size_t size() const { return state_ ? state_->entries.size() - state_->removed : 0; }
    bool empty() const { return size() == 0; }

    // Calls every listener with the arguments.
    void operator()(Args... args) const requires std::is_void_v<R> {
        ForEach([&](const Listener& listener) { listener(args...); });
    }

    // Calls `visit(listener)` for every listener, under the rule above; for lists whose answers
    // the caller combines (what `visit` gets from a listener that throws is skipped).
    template <class Visit>
    void ForEach(Visit&& visit) const {
        if (!state_ || state_->entries.empty()) return;
        // Walked in place: those added now sit past `count` and wait; those removed now are only
        // marked until no call walks the list. The state is held here, so a listener may even
        // destroy the list.
        const std::shared_ptr<State> state = state_;
        const char* what = what_;
        const std::size_t count = state->entries.size();
        ++state->running;
        for (std::size_t i = 0; i < count; ++i) {
            const std::shared_ptr<Entry> e = state->entries[i]; // alive while it runs
            if (e->removed || !e->call) continue;
            try {
                visit(e->call);
            } catch (const std::exception& error) {
                Log::Error(std::string(what) + " failed: " + error.what());
            } catch (...) {
                Log::Error(std::string(what) + " failed with an unknown error");
            }
        }
        --state->running;
        state->Compact();
    }

private:
    struct Entry {
        Id id;
        Listener call;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        int running = 0;         // calls walking the entries now
        std::size_t removed = 0; // entries marked removed, still in the list

        void MarkRemoved(Entry& e) {
            if (e.removed) return;
            e.removed = true;
            ++removed;
        }
        void Compact() {
            if (running > 0 || removed == 0) return;
            std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
            removed = 0;
        }
    };
    const char* what_;
    std::shared_ptr<State> state_; // made by the first Add
    Id lastId_ = 0;
};

} // namespace platform
