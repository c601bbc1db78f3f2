#include "mission/input/LookController.h"

#include "platform/engine/Engine.h"
#include "platform/input/TouchControls.h"
#include "platform/kits/fps/MobileInput.h"

namespace game {

float LookController::GetLook(const std::string& axisName) {
    return engine().Get<platform::TouchControls>().GetAxis(axisName);
}

void LookController::Attach() {
    if (input_) return;
    platform::MobileInput* input = engine().FindObjectOfType<platform::MobileInput>();
    if (!input) return;
    input_ = input;
    source_ = input->lookAxisSource.Add([self = platform::Ref<LookController>(this)](const std::string& axis) {
        LookController* c = self.get();
        return c ? c->GetLook(axis) : 0.0f;
    });
}

void LookController::OnEnable() { Attach(); }

void LookController::Update() { Attach(); }

void LookController::OnDisable() {
    if (platform::MobileInput* input = input_.get()) input->lookAxisSource.Remove(source_);
    input_.reset();
    source_ = 0;
}

} // namespace game
