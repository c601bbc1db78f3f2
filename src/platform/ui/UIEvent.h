#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

// A list of listeners that a widget calls (a button's click, a toggle's value change). A
// listener that throws is logged and the others still run; listeners added or removed while
// the event runs take effect from its next call.
template <class... Args> class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = unsigned;

    ListenerId AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (!e.call) continue;
            try {
                e.call(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("UI event listener failed: ") + ex.what());
            }
        }
    }

  private:
    struct Entry {
        ListenerId id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

} // namespace platform
