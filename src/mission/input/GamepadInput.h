#pragma once

#include <string>

#include "platform/kits/fps/InputSource.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/store/KeptPref.h"

namespace platform {
class MobileInput;
} // namespace platform

namespace game {

// A gamepad's sticks in a mission: the left stick walks (into the same move axes as the keys
// and the on-screen joystick), the right stick turns the view at a rate in degrees a second, so
// a held stick turns as far in a second at any frame rate. The turn has its own sensitivity,
// the store's "PadLookSensitivity" (1 by default), and is scaled through a scope as any look
// is; the touch look sensitivity does not change it. Both sticks have a radial dead zone, and
// past it the tilt is stretched back over 0..1 so the motion starts smoothly. The pad's buttons
// reach the game through the input bindings, not here.
//
// Data: "turnRate" (degrees a second at full tilt and sensitivity 1, 150), "deadZone" (0.15).
class GamepadInput : public platform::Component {
public:
    static constexpr const char* kSensitivityKey = "PadLookSensitivity";
    static constexpr float kDefaultSensitivity = 1.0f;

    float turnRate = 150;
    float deadZone = 0.15f;

    void Load(platform::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Attach(); } // joins a player that comes after it

    // A stick with the dead zone taken out: 0 inside the circle of radius deadZone, beyond it
    // the same direction with the length stretched from deadZone..1 to 0..1.
    static platform::Vector2 ApplyDeadZone(platform::Vector2 stick, float deadZone);
    // The store's pad look sensitivity (its default when unset; never below 0).
    float Sensitivity() const;

    // The walk axis ("Horizontal", "Vertical") from the left stick now.
    float GetMove(const std::string& axis) const;
    // The look axis ("Mouse X", "Mouse Y") from the right stick over this frame, in the player
    // input's look units.
    float GetLook(const std::string& axis) const;
    // The right stick's turn over this frame, in degrees right and up (before a scope).
    platform::Vector2 Turn() const;

private:
    void Attach();
    void Detach();
    platform::Vector2 Stick(const char* x, const char* y) const;

    platform::Ref<platform::MobileInput> input_;
    mutable platform::KeptPref<float> sensitivity_{kSensitivityKey, kDefaultSensitivity}; // asked twice a frame
    platform::AxisSource::Id moveSource_ = 0;
    platform::AxisSource::Id lookSource_ = 0;
};

} // namespace game
