#pragma once

#include <functional>

#include "platform/util/ListenerList.h"

namespace platform {

// A list of listeners that a widget calls (a button's click, a toggle's value change), under the
// names widgets use. The rule for changes during a call and for listeners that throw is
// ListenerList's.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = typename ListenerList<void(Args...)>::Id;

    ListenerId AddListener(Listener listener) { return listeners_.Add(std::move(listener)); }
    void RemoveListener(ListenerId id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const { listeners_(args...); }

private:
    ListenerList<void(Args...)> listeners_{"UI event listener"};
};

} // namespace platform
