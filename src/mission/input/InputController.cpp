#include "mission/input/InputController.h"

#include "platform/engine/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/kits/fps/MobileInput.h"

namespace game {

float InputController::GetMove(const std::string& axisName) {
    return engine().Get<platform::TouchControls>().GetAxis(axisName);
}

void InputController::Attach() {
    if (input_) return;
    platform::MobileInput* input = engine().FindObjectOfType<platform::MobileInput>();
    if (!input) return;
    input_ = input;
    source_ = input->moveAxisSource.Add([self = platform::Ref<InputController>(this)](const std::string& axis) {
        InputController* c = self.get();
        return c ? c->GetMove(axis) : 0.0f;
    });
}

void InputController::OnEnable() { Attach(); }

void InputController::Update() { Attach(); }

void InputController::OnDisable() {
    if (platform::MobileInput* input = input_.get()) input->moveAxisSource.Remove(source_);
    input_.reset();
    source_ = 0;
}

} // namespace game
