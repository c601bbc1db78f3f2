#include "mission/input/KeyboardMouseInput.h"

#include "core/inventory/WeaponItem.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/TouchPad.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/ui/EventSystem.h"

namespace game {

void KeyboardMouseInput::OnEnable() { Attach(); }

void KeyboardMouseInput::OnDisable() { Detach(); }

void KeyboardMouseInput::Attach() {
    if (input_) return;
    platform::MobileInput* input = engine().FindObjectOfType<platform::MobileInput>();
    if (!input) return;
    input_ = input;
    const platform::Ref<KeyboardMouseInput> self(this);
    fireSource_ = input->buttonSource.Add(
        [self](const std::string& button) { return self && button == self->input_->attackButton && self->IsFiring(); });
}

void KeyboardMouseInput::Detach() {
    if (platform::MobileInput* input = input_.get()) {
        input->buttonSource.Remove(fireSource_);
    }
    input_.reset();
    firing_ = false;
}

void KeyboardMouseInput::Update() {
    Attach();
    const auto& input = engine().Get<platform::Input>();
    const platform::Vector2 mouse = input.mousePosition();

    // A press over a button belongs to the button; a press over the view (or the look pad that
    // covers it) fires until released.
    if (input.GetMouseButtonDown(0)) {
        const auto* events = engine().Find<platform::EventSystem>();
        const platform::GameObject* over = events ? events->Raycast(mouse) : nullptr;
        firing_ = !over || over->GetComponent<platform::TouchPad>();
    }
    if (!input.GetMouseButton(0)) firing_ = false;

    WeaponHandleControl* control = WeaponHandleControl::Instance.get();
    if (!control) return;
    for (int i = 1; i <= 9; ++i) {
        if (!input.GetKeyDown(std::to_string(i))) continue;
        int usable = 0;
        for (const auto& item : control->weaponItemList) {
            if (!item || item->isGrenade || !item->owned) continue;
            if (++usable == i) {
                control->SetWeaponByName(item->TypeName());
                break;
            }
        }
    }
    if (input.GetKeyDown("g")) control->UseGrenadeWeaponItem();
}

} // namespace game
