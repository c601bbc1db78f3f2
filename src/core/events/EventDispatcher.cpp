#include "core/events/EventDispatcher.h"

namespace game {

EventDispatcher& EventDispatcher::GetInstance() {
    static EventDispatcher instacne; // the designed name of the one instance
    return instacne;
}

EventManager& EventDispatcher::GetEventManagerInstance() {
    if (!isInitEventManager) {
        eventManagerInstance = std::make_unique<EventManager>();
        isInitEventManager = true;
    }
    return *eventManagerInstance;
}

} // namespace game
