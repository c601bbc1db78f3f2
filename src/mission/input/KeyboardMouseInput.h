#pragma once

#include <string>
#include <string_view>

#include "platform/input/InputBindings.h"
#include "platform/kits/fps/InputSource.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class MobileInput;
} // namespace platform

namespace game {

// The desktop's keys, mouse buttons and gamepad buttons in a mission, through the player's
// bindings (GameInputBindings): Fire holds the kit's attack button, and a left-button press
// over a widget belongs to the widget, not to Fire; Scope toggles the zoom as the zoom button
// does; NextWeapon and PreviousWeapon step through the usable weapons and Weapon1..9 wield them
// in inventory order; Reload presses the kit's reload button; Grenade does what the grenade
// button does; Pause opens the pause window (the settings) and, pressed again, closes it. The
// walk actions drive the kit's movement axes in place of its own keys. While a window is over
// the mission only Pause acts. The mouse looks through MouseLook. Keys and buttons come from the
// engine's input, so the headless game ignores them.
class KeyboardMouseInput : public platform::Component {
public:
    KeyboardMouseInput();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Fire is held this frame (a left-button press over a widget does not count).
    bool IsFiring() const;
    // Whether no window is over the mission, so the actions play.
    static bool IsPlaying();
    const platform::InputBindings& bindings() const { return bindings_; }
    // Reads the stored bindings again (they were changed).
    void ReloadBindings();

private:
    void Attach();
    void Detach();
    // The movement axis ("Horizontal", "Vertical") of the walk actions.
    float GetMove(const std::string& axis) const;
    // Whether an input of the action is held or went down this frame; the left button only
    // when its press was over the view.
    bool ActionHeld(std::string_view action) const;
    bool ActionPressed(std::string_view action) const;
    bool PressIsOverView() const;
    void OnPause();
    void WieldSlot(int slot);
    void StepWeapon(int step);

    platform::Ref<platform::MobileInput> input_;
    platform::AxisSource::Id moveSource_ = 0;
    platform::ButtonSource::Id buttonSource_ = 0;
    bool kitKeys_ = true;        // the kit's own keys, handed back on detach
    bool pressOverView_ = false; // the left button went down over the view, not a widget
    platform::InputBindings bindings_;
};

} // namespace game
