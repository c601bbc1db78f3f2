#pragma once

#include <string>

#include "platform/kits/fps/InputSource.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// While enabled, adds the touch controls' axes to one axis source of the player's mobile input
// (its movement or its look); joins a player that comes after it.
class TouchAxisFeeder : public platform::Component {
public:
    using SourceMember = platform::AxisSource platform::MobileInput::*;

    explicit TouchAxisFeeder(SourceMember source) : sourceMember_(source) {}

    void OnEnable() override { Attach(); }
    void OnDisable() override;
    void Update() override { Attach(); }

protected:
    // The touch controls' axis of that name this frame.
    float TouchAxis(const std::string& axisName);

private:
    void Attach();

    SourceMember sourceMember_;
    platform::Ref<platform::MobileInput> input_;
    platform::AxisSource::Id source_ = 0;
};

} // namespace game
