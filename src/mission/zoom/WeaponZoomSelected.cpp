#include "mission/zoom/WeaponZoomSelected.h"

#include <string>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"

namespace game {

void WeaponZoomSelected::OnEnable() {
    pending_ = Invoke([this] { Announce(true); }, kAnnounceDelay);
}

void WeaponZoomSelected::OnDisable() {
    CancelInvoke(pending_);
    pending_ = 0;
    Announce(false);
}

void WeaponZoomSelected::Announce(bool shown) {
    const std::string name = gameObject().name();
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent<bool, std::string>(
        EventStringEnum::OnAWMSelected, shown, name);
}

} // namespace game
