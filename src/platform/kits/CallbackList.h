#pragma once

#include "platform/util/ListenerList.h"

namespace platform {

// The kits' name for the engine's listener list (see ListenerList for the rule).
template <class... Args>
using CallbackList = ListenerList<void(Args...)>;

} // namespace platform
