#pragma once

#include <string>

#include "platform/kits/fps/InputSource.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class MobileInput;
} // namespace platform

namespace game {

// Feeds the on-screen joystick into the first-person kit: while enabled, the player's movement
// axes ("Horizontal", "Vertical") are asked of the touch controls as well.
class InputController : public platform::Component {
  public:
    // The touch controls' axis of that name this frame.
    float GetMove(const std::string& axisName);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override; // joins a player that came after it

  private:
    void Attach();

    platform::Ref<platform::MobileInput> input_;
    platform::AxisSource::Id source_ = 0;
};

} // namespace game
