#include "mission/input/TouchAxisFeeder.h"

#include "platform/engine/Engine.h"
#include "platform/input/TouchControls.h"

namespace game {

float TouchAxisFeeder::TouchAxis(const std::string& axisName) {
    return engine().Get<platform::TouchControls>().GetAxis(axisName);
}

void TouchAxisFeeder::Attach() {
    if (input_) return;
    platform::MobileInput* input = engine().FindObjectOfType<platform::MobileInput>();
    if (!input) return;
    input_ = input;
    source_ = (input->*sourceMember_).Add([self = platform::Ref<TouchAxisFeeder>(this)](const std::string& axis) {
        TouchAxisFeeder* c = self.get();
        return c ? c->TouchAxis(axis) : 0.0f;
    });
}

void TouchAxisFeeder::OnDisable() {
    if (platform::MobileInput* input = input_.get()) (input->*sourceMember_).Remove(source_);
    input_.reset();
    source_ = 0;
}

} // namespace game
