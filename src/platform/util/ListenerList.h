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
        entries_.push_back(std::make_shared<Entry>(Entry{++lastId_, std::move(listener)}));
        return lastId_;
    }
    void Remove(Id id) {
        std::erase_if(entries_, [id](const std::shared_ptr<Entry>& e) {
            if (e->id != id) return false;
            e->removed = true;
            return true;
        });
    }
    void Clear() {
        for (const auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Calls every listener with the arguments.
    void operator()(Args... args) const requires std::is_void_v<R> {
        ForEach([&](const Listener& listener) { listener(args...); });
    }

    // Calls `visit(listener)` for every listener, under the rule above; for lists whose answers
    // the caller combines (what `visit` gets from a listener that throws is skipped).
    template <class Visit>
    void ForEach(Visit&& visit) const {
        if (entries_.empty()) return;
        const std::vector<std::shared_ptr<Entry>> running = entries_; // those added now wait
        for (const auto& e : running) {
            if (e->removed || !e->call) continue;
            try {
                visit(e->call);
            } catch (const std::exception& error) {
                Log::Error(std::string(what_) + " failed: " + error.what());
            } catch (...) {
                Log::Error(std::string(what_) + " failed with an unknown error");
            }
        }
    }

private:
    struct Entry {
        Id id;
        Listener call;
        bool removed = false;
    };
    const char* what_;
    std::vector<std::shared_ptr<Entry>> entries_; // shared with the calls running over them
    Id lastId_ = 0;
};

} // namespace platform
