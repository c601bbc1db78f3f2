#pragma once

#include "core/events/EventManager.h"

#include <memory>

namespace game {

// Owner of the process's one EventManager. Lives outside every scene, so registrations survive
// scene changes. Every sender and listener reaches the bus as
// EventDispatcher::GetInstance().GetEventManagerInstance().
class EventDispatcher {
public:
    // The dispatcher, created on first use.
    static EventDispatcher& GetInstance();
    // The manager, created on the first request.
    EventManager& GetEventManagerInstance();

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

private:
    EventDispatcher() = default;

    std::unique_ptr<EventManager> eventManagerInstance;
    bool isInitEventManager = false;
};

} // namespace game
