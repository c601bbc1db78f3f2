#include "core/events/EventManager.h"

#include "core/events/EventBusError.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace game {
namespace {

std::string RegistrationError(std::string_view verb, std::string_view eventCode, const EventKind& listKind,
                              const EventKind& listenerKind) {
    std::string text = "trying to ";
    text += verb;
    text += " incorrect eventCode Is ";
    text += eventCode;
    text += "  need Listener eventCode Is " + listKind.Describe();
    text += " , given listener eventCode Is " + listenerKind.Describe() + ".";
    return text;
}

// The texts differ by the number of arguments of the trigger.
std::string TriggerError(std::string_view eventCode, const EventKind& listenerKind, const EventKind& triggerKind) {
    std::string text = "triggerEvnet ";
    text += eventCode;
    text += " error : eventCode of parameters are not match.";
    switch (triggerKind.Arity()) {
    case 0:
        break;
    case 1:
        text += " Needed type " + listenerKind.Describe() + ", given p1 type " + triggerKind.ParameterName(0) + ".";
        break;
    case 2:
        text += " Needed type" + listenerKind.Describe() + ", given p1 p2 type [" + triggerKind.ParameterName(0) +
                "], [type" + triggerKind.ParameterName(1) + "].";
        break;
    default:
        text += " Needed type" + listenerKind.Describe() + ", given p1 p2 p3 type [" + triggerKind.ParameterName(0) +
                "], [type" + triggerKind.ParameterName(1) + "],[4].";
        break;
    }
    return text;
}

} // namespace

const std::vector<Listener>& EventManager::ListenerList::Listeners() const {
    static const std::vector<Listener> none;
    return items_ ? *items_ : none;
}

std::vector<Listener>& EventManager::ListenerList::Writable() {
    if (!items_) {
        items_ = std::make_shared<std::vector<Listener>>();
    } else if (items_.use_count() > 1) {
        items_ = std::make_shared<std::vector<Listener>>(*items_);
    }
    return *items_;
}

void EventManager::AddEventListener(std::string_view eventCode, const Listener& listener) {
    auto entry = eventDict.find(eventCode);
    if (entry == eventDict.end()) entry = eventDict.emplace(std::string(eventCode), ListenerList()).first;
    ListenerList& list = entry->second;
    if (!list.empty() && !(list.Kind() == listener.Kind()))
        EventBusError::Raise(RegistrationError("add", eventCode, list.Kind(), listener.Kind()));
    list.Writable().push_back(listener);
}

void EventManager::RemoveEventListener(std::string_view eventCode, const Listener& listener) {
    const auto entry = eventDict.find(eventCode);
    if (entry == eventDict.end()) return;
    ListenerList& list = entry->second;
    if (list.empty()) return;
    if (!(list.Kind() == listener.Kind()))
        EventBusError::Raise(RegistrationError("remove", eventCode, list.Kind(), listener.Kind()));

    const std::vector<Listener>& current = list.Listeners();
    const auto last = std::find(current.rbegin(), current.rend(), listener);
    if (last == current.rend()) return;
    const auto index = std::distance(current.begin(), last.base()) - 1;
    std::vector<Listener>& items = list.Writable();
    items.erase(items.begin() + index);
}

void EventManager::Dispatch(std::string_view eventCode, const EventKind& kind, const void* const* args) {
    const auto entry = eventDict.find(eventCode);
    if (entry == eventDict.end() || entry->second.empty()) return;

    // The trigger runs over the list as it is now; changes made by listeners build a new list.
    const std::shared_ptr<const std::vector<Listener>> snapshot = entry->second.items_;
    for (const Listener& listener : *snapshot) {
        if (!(listener.Kind() == kind)) EventBusError::Raise(TriggerError(eventCode, listener.Kind(), kind));
        try {
            listener.Invoke(args);
        } catch (const std::exception& error) {
            platform::Log::Error(error.what());
        } catch (...) {
            platform::Log::Error("a listener of " + std::string(eventCode) + " failed with an unknown error");
        }
    }
}

bool EventManager::IsContainsEvent(std::string_view eventCode) const { return eventDict.contains(eventCode); }

void EventManager::Clear() { eventDict.clear(); }

} // namespace game
