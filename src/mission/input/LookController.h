#pragma once

#include <string>

#include "platform/kits/fps/InputSource.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class MobileInput;
} // namespace platform

namespace game {

// Feeds the on-screen look pad into the first-person kit: while enabled, the player's look axes
// ("Mouse X", "Mouse Y") are asked of the touch controls as well.
class LookController : public platform::Component {
  public:
    // The touch controls' axis of that name this frame.
    float GetLook(const std::string& axisName);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override; // joins a player that came after it

  private:
    void Attach();

    platform::Ref<platform::MobileInput> input_;
    platform::AxisSource::Id source_ = 0;
};

} // namespace game
