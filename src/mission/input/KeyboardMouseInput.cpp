#include "mission/input/KeyboardMouseInput.h"

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/input/GameInputBindings.h"
#include "core/inventory/WeaponItem.h"
#include "core/ui/UIGameController.h"
#include "menus/settings/ControlsPlane.h"
#include "mission/hud/GamePlane.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "mission/zoom/WeaponZoomBtn.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/TouchPad.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/object/Fields.h"
#include "platform/ui/EventSystem.h"

namespace game {
namespace {
using Actions = GameInputBindings;
constexpr const char* kLeftButton = "mouse 0";

std::vector<WeaponHandleControl::WeaponRef> UsableWeapons(const WeaponHandleControl& control) {
    std::vector<WeaponHandleControl::WeaponRef> usable;
    for (const auto& item : control.weaponItemList) {
        if (item && !item->isGrenade && item->owned) usable.push_back(item);
    }
    return usable;
}
} // namespace

KeyboardMouseInput::KeyboardMouseInput() : bindings_(GameInputBindings::Defaults()) {}

void KeyboardMouseInput::OnEnable() {
    ReloadBindings();
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnInputBindingsChanged, this, &KeyboardMouseInput::ReloadBindings);
    Attach();
}

void KeyboardMouseInput::OnDisable() {
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(
        EventStringEnum::OnInputBindingsChanged, this, &KeyboardMouseInput::ReloadBindings);
    Detach();
}

void KeyboardMouseInput::ReloadBindings() { bindings_ = GameInputBindings::Load(); }

void KeyboardMouseInput::Attach() {
    if (input_) return;
    platform::MobileInput* input = engine().FindObjectOfType<platform::MobileInput>();
    if (!input) return;
    input_ = input;
    // The walk actions take the place of the kit's own keys.
    kitKeys_ = input->useKeyboard;
    input->useKeyboard = false;
    const platform::Ref<KeyboardMouseInput> self(this);
    moveSource_ =
        input->moveAxisSource.Add([self](const std::string& axis) { return self ? self->GetMove(axis) : 0.0f; });
    buttonSource_ = input->buttonSource.Add([self](const std::string& button) {
        if (!self || !IsPlaying()) return false;
        const platform::MobileInput& kit = *self->input_;
        if (button == kit.attackButton) return self->IsFiring();
        if (button == kit.reloadButton)
            return self->bindings_.Held(self->engine().Get<platform::Input>(), Actions::Reload);
        return false;
    });
}

void KeyboardMouseInput::Detach() {
    if (platform::MobileInput* input = input_.get()) {
        input->moveAxisSource.Remove(moveSource_);
        input->buttonSource.Remove(buttonSource_);
        input->useKeyboard = kitKeys_;
    }
    input_.reset();
    pressOverView_ = false;
}

bool KeyboardMouseInput::IsPlaying() {
    const UIGameController* windows = UIGameController::GetInstance();
    return !windows || windows->windowStack.empty();
}

float KeyboardMouseInput::GetMove(const std::string& axis) const {
    if (!IsPlaying()) return 0;
    auto held = [this](const char* action) { return ActionHeld(action) ? 1.0f : 0.0f; };
    if (axis == platform::MobileInput::kHorizontal) return held(Actions::Right) - held(Actions::Left);
    if (axis == platform::MobileInput::kVertical) return held(Actions::Forward) - held(Actions::Back);
    return 0;
}

bool KeyboardMouseInput::PressIsOverView() const {
    const auto& input = engine().Get<platform::Input>();
    // A press over a button belongs to the button; one over the view (or the look pad that
    // covers it) is the player's.
    if (!input.GetMouseButtonDown(0)) return pressOverView_;
    const auto* events = engine().Find<platform::EventSystem>();
    const platform::GameObject* over = events ? events->Raycast(input.mousePosition()) : nullptr;
    return !over || over->GetComponent<platform::TouchPad>();
}

bool KeyboardMouseInput::ActionHeld(std::string_view action) const {
    const auto& input = engine().Get<platform::Input>();
    for (const std::string& in : bindings_.InputsOf(action)) {
        if (input.GetKey(in) && (in != kLeftButton || PressIsOverView())) return true;
    }
    return false;
}

bool KeyboardMouseInput::ActionPressed(std::string_view action) const {
    const auto& input = engine().Get<platform::Input>();
    for (const std::string& in : bindings_.InputsOf(action)) {
        if (input.GetKeyDown(in) && (in != kLeftButton || PressIsOverView())) return true;
    }
    return false;
}

bool KeyboardMouseInput::IsFiring() const { return IsPlaying() && ActionHeld(Actions::Fire); }

void KeyboardMouseInput::Update() {
    Attach();
    const auto& input = engine().Get<platform::Input>();
    if (input.GetMouseButtonDown(0)) pressOverView_ = PressIsOverView();
    if (!input.GetMouseButton(0)) pressOverView_ = false;

    if (ActionPressed(Actions::Pause)) OnPause();
    if (!IsPlaying()) return;

    if (ActionPressed(Actions::Scope)) {
        if (WeaponZoomBtn* zoom = engine().FindObjectOfType<WeaponZoomBtn>()) zoom->OnClickZoomBtn();
    }
    if (ActionPressed(Actions::Grenade)) {
        if (GamePlane* hud = GetComponent<GamePlane>()) {
            hud->OnClickGrenade();
        } else if (WeaponHandleControl* control = WeaponHandleControl::Instance.get()) {
            control->UseGrenadeWeaponItem();
        }
    }
    for (int slot = 1; slot <= Actions::kWeaponSlots; ++slot) {
        if (ActionPressed(Actions::WeaponAction(slot))) WieldSlot(slot);
    }
    if (ActionPressed(Actions::NextWeapon)) StepWeapon(1);
    if (ActionPressed(Actions::PreviousWeapon)) StepWeapon(-1);
}

void KeyboardMouseInput::OnPause() {
    UIGameController* windows = UIGameController::GetInstance();
    if (!windows) return;
    if (windows->windowStack.empty()) {
        if (GamePlane* hud = GetComponent<GamePlane>()) {
            hud->OnClickPause();
        } else {
            windows->Push(UIType::Setting);
        }
        return;
    }
    // Only the pause window and the controls window over it close this way; a controls window
    // taking a new key keeps it.
    const UIType top = windows->windowStack.back();
    if (top == UIType::ControlsPlane) {
        if (ControlsPlane* controls = ControlsPlane::instance.get(); controls && controls->TakesKeys()) return;
        windows->Pop();
    } else if (top == UIType::Setting) {
        windows->Pop();
    }
}

void KeyboardMouseInput::WieldSlot(int slot) {
    WeaponHandleControl* control = WeaponHandleControl::Instance.get();
    if (!control) return;
    const auto usable = UsableWeapons(*control);
    if (slot >= 1 && slot <= static_cast<int>(usable.size())) {
        control->SetWeaponByName(usable[static_cast<size_t>(slot - 1)]->TypeName());
    }
}

void KeyboardMouseInput::StepWeapon(int step) {
    WeaponHandleControl* control = WeaponHandleControl::Instance.get();
    if (!control) return;
    const auto usable = UsableWeapons(*control);
    const int count = static_cast<int>(usable.size());
    if (count == 0) return;
    const std::string current = control->GetCurrentWeaponName();
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (usable[static_cast<size_t>(i)]->TypeName() == current) at = i;
    }
    // From the grenade (or nothing) the first step lands on the first or the last weapon.
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    control->SetWeaponByName(usable[static_cast<size_t>(next)]->TypeName());
}

} // namespace game
