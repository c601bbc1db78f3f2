#pragma once

namespace game {

// A component that registers several events at once: it calls RegisterEvent when shown and
// UnRegisterEvent (removing the same handlers) when hidden.
class EventListener {
public:
    virtual ~EventListener() = default;

    virtual void RegisterEvent() = 0;
    virtual void UnRegisterEvent() = 0;
};

} // namespace game
