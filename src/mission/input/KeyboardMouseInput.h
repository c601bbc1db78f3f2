#pragma once

#include <string>

#include "platform/kits/fps/InputSource.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class MobileInput;
} // namespace platform

namespace game {

// What a desktop player expects besides the on-screen controls (whose walk keys W A S D and the
// arrows the kit reads itself): the mouse looks while its right button is held, its left button
// fires when pressed over the view rather than a widget, 1 to 9 wield the inventory's weapons in
// order, G takes the grenade. Keys and buttons come from the engine's input, so the headless
// game ignores them.
class KeyboardMouseInput : public platform::Component {
public:
    float lookScale = 0.25f; // look units per pixel of mouse movement

    void Load(platform::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The look axis ("Mouse X", "Mouse Y") from this frame's mouse movement while looking.
    float GetLook(const std::string& axis) const;
    bool IsFiring() const { return firing_; }

private:
    void Attach();
    void Detach();

    platform::Ref<platform::MobileInput> input_;
    platform::AxisSource::Id lookSource_ = 0;
    platform::ButtonSource::Id fireSource_ = 0;
    platform::Vector2 lastMouse_;
    platform::Vector2 mouseDelta_;
    bool firing_ = false;
};

} // namespace game
