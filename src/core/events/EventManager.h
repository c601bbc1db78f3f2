#pragma once

#include "core/events/EventKind.h"
#include "core/events/Listener.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace game {

// The string-keyed publish/subscribe bus. A sender fires an event by name with 0 to 3 arguments;
// every listener registered under that name is called at once, in registration order. All
// listeners of one name have the same kind (parameter list); adding, removing or triggering with
// another kind raises EventBusError (logged as well). Main thread only.
// A listener that throws is treated as in platform::ListenerList: logged, the others still run.
// Changes made during a trigger differ by design: a trigger calls exactly the listeners that were
// registered when it began, so one removed meanwhile is still called by that trigger.
class EventManager {
public:
    // The listeners of one event name, in registration order (the same listener may appear more
    // than once). Shared copy-on-write with the triggers running over it, so a trigger never
    // copies the list and listeners added or removed during a trigger count from the next one.
    class ListenerList {
    public:
        const std::vector<Listener>& Listeners() const;
        bool empty() const { return !items_ || items_->empty(); }
        std::size_t size() const { return items_ ? items_->size() : 0; }
        // The kind of every listener in the list; only meaningful when the list is not empty.
        const EventKind& Kind() const { return items_->front().Kind(); }

    private:
        friend class EventManager;
        // The vector to change: copied first when a trigger still holds the current one.
        std::vector<Listener>& Writable();

        std::shared_ptr<std::vector<Listener>> items_;
    };

    // Event names hash as string views, so a lookup by const char* or string_view allocates
    // nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    using EventMap = std::unordered_map<std::string, ListenerList, NameHash, std::equal_to<>>;

    // Appends `listener` to the list of `eventCode` (creating the entry). Raises EventBusError
    // when the list holds listeners of another kind; the list is then unchanged.
    void AddEventListener(std::string_view eventCode, const Listener& listener);
    template <class Owner, class Handler>
    void AddEventListener(std::string_view eventCode, Owner* owner, Handler handler) {
        AddEventListener(eventCode, Listener(owner, handler));
    }

    // Removes the last registration of `listener`, if any; the entry stays even when emptied.
    // Raises EventBusError when the list holds listeners of another kind.
    void RemoveEventListener(std::string_view eventCode, const Listener& listener);
    template <class Owner, class Handler>
    void RemoveEventListener(std::string_view eventCode, Owner* owner, Handler handler) {
        RemoveEventListener(eventCode, Listener(owner, handler));
    }

    // Calls every listener of `eventCode` with the arguments. The trigger's kind is the list of
    // the arguments' declared types (a string literal counts as a string); name the types to
    // convert, as in TriggerEvent<float>(name, 0.5). A listener that throws is logged and the
    // others still run; a listener of another kind stops the trigger with EventBusError.
    template <class... Args>
    void TriggerEvent(std::string_view eventCode, const Args&... args) {
        TriggerAs<ArgumentType<Args>...>(eventCode, args...);
    }

    // Whether `eventCode` has an entry, even an empty one.
    bool IsContainsEvent(std::string_view eventCode) const;
    // Removes every entry.
    void Clear();
    const EventMap& EventDict() const { return eventDict; }

private:
    template <class T>
    using ArgumentType = std::conditional_t<std::is_array_v<T> || std::is_same_v<std::decay_t<T>, const char*> ||
                                                std::is_same_v<std::decay_t<T>, char*>,
                                            std::string, std::remove_cvref_t<T>>;

    template <class... Ts>
    void TriggerAs(std::string_view eventCode, const Ts&... args) {
        const void* const packed[] = {static_cast<const void*>(std::addressof(args))..., nullptr};
        Dispatch(eventCode, EventKind::Of<Ts...>(), packed);
    }

    void Dispatch(std::string_view eventCode, const EventKind& kind, const void* const* args);

    EventMap eventDict; // event name -> its listeners
};

} // namespace game
