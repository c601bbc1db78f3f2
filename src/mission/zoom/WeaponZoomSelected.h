#pragma once

#include "platform/object/Component.h"

namespace game {

// On each scoped weapon's object: announces with "On_AWM_SELECTED" (shown, weapon object name)
// that the weapon was wielded, 0.05 s after it is enabled, and that it was put away when it is
// disabled (a pending announcement is dropped then).
class WeaponZoomSelected : public platform::Component {
public:
    static constexpr float kAnnounceDelay = 0.05f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Announce(bool shown);

    platform::InvokeId pending_ = 0;
};

} // namespace game
