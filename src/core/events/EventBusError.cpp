#include "core/events/EventBusError.h"

#include "platform/log/Log.h"

namespace game {

void EventBusError::Raise(const std::string& text) {
    platform::Log::Error(text);
    throw EventBusError(text);
}

} // namespace game
