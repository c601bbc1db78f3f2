#include "mission/input/GamepadInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/object/Fields.h"
#include "platform/store/PreferenceStore.h"

namespace game {

void GamepadInput::Load(platform::Fields& f) {
    f.Get("turnRate", turnRate);
    f.Get("deadZone", deadZone);
    if (!std::isfinite(turnRate) || turnRate < 0) f.Fail("turnRate", "expected degrees a second, 0 or more");
    if (!std::isfinite(deadZone) || deadZone < 0 || deadZone >= 1) f.Fail("deadZone", "expected a number in 0..1");
}

void GamepadInput::OnEnable() { Attach(); }

void GamepadInput::OnDisable() { Detach(); }

void GamepadInput::Attach() {
    if (input_) return;
    platform::MobileInput* input = engine().FindObjectOfType<platform::MobileInput>();
    if (!input) return;
    input_ = input;
    const platform::Ref<GamepadInput> self(this);
    moveSource_ =
        input->moveAxisSource.Add([self](const std::string& axis) { return self ? self->GetMove(axis) : 0.0f; });
    lookSource_ =
        input->lookAxisSource.Add([self](const std::string& axis) { return self ? self->GetLook(axis) : 0.0f; });
}

void GamepadInput::Detach() {
    if (platform::MobileInput* input = input_.get()) {
        input->moveAxisSource.Remove(moveSource_);
        input->lookAxisSource.Remove(lookSource_);
    }
    input_.reset();
}

platform::Vector2 GamepadInput::ApplyDeadZone(platform::Vector2 stick, float deadZone) {
    const float length = stick.magnitude();
    if (!(length > deadZone)) return {};
    const float stretched = std::min(1.0f, (length - deadZone) / (1 - deadZone));
    return stick * (stretched / length);
}

float GamepadInput::Sensitivity() const {
    const float s = sensitivity_.Get();
    return std::isfinite(s) ? std::max(0.0f, s) : kDefaultSensitivity;
}

platform::Vector2 GamepadInput::Stick(const char* x, const char* y) const {
    const platform::Input* input = engine().Find<platform::Input>();
    return input ? ApplyDeadZone({input->GetPadAxis(x), input->GetPadAxis(y)}, deadZone) : platform::Vector2{};
}

float GamepadInput::GetMove(const std::string& axis) const {
    if (axis == platform::MobileInput::kHorizontal) return Stick("leftx", "lefty").x;
    if (axis == platform::MobileInput::kVertical) return Stick("leftx", "lefty").y;
    return 0;
}

platform::Vector2 GamepadInput::Turn() const {
    return Stick("rightx", "righty") * (turnRate * Sensitivity() * engine().time().deltaTime);
}

float GamepadInput::GetLook(const std::string& axis) const {
    // The player input turns look units into degrees by its (touch) look sensitivity: the
    // pad's turn is undone from it, so that only the pad's own sensitivity counts.
    const platform::MobileInput* input = input_.get();
    if (!input) return 0;
    if (axis == platform::MobileInput::kLookX && input->lookSensitivity.x > 0) {
        return Turn().x / input->lookSensitivity.x;
    }
    if (axis == platform::MobileInput::kLookY && input->lookSensitivity.y > 0) {
        return Turn().y / input->lookSensitivity.y;
    }
    return 0;
}

} // namespace game
