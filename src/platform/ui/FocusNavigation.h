#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace platform {

class Engine;
class Selectable;

// Walking the buttons with keys or a gamepad's d-pad: one button (or toggle) at a time has the
// focus, shown on it (Selectable::SetFocused), and a press key clicks it as a pointer would.
//
// The buttons that can take the focus are those a pointer could click now: active, enabled,
// interactable, drawn, and the top-most widget at their centre is theirs, so the buttons of
// the window on top are reachable and those covered by it are not. A button whose navigation
// is None is never focused (a game's on-screen play controls, which a pad has buttons for).
//
// Each frame (EventSystem, after the pointers): the focus is dropped when its button can no
// longer take it (its window closed or another opened over it) and when a pointer goes down
// (the pointer takes over); "pad dpup"/"pad dpdown"/"pad dpleft"/"pad dpright" and the arrow
// keys move it to the nearest button in that direction (from nothing: to the button nearest
// the screen's centre); "pad a" and "return" press the focused button. The arrow keys and
// "return" are left alone while a text input is being typed in.
class FocusNavigation {
public:
    explicit FocusNavigation(Engine& engine) : engine_(engine) {}

    // Off: no keys are read and the focus is dropped.
    bool enabled = true;

    Selectable* focused() const { return focused_.get(); }
    // Gives the focus to a button (nullptr: to nothing).
    void SetFocus(Selectable* selectable);
    // The buttons that can take the focus now.
    std::vector<Selectable*> Candidates() const;
    bool CanTakeFocus(const Selectable& selectable) const;
    // Moves the focus one button in a direction (screen pixels, y up); false when there is
    // none that way.
    bool Move(Vector2 direction);
    // Clicks the focused button; false when nothing has the focus.
    bool PressFocused();

    // The frame's part, as described above; `pointerWentDown` when a pointer went down this frame.
    void Update(bool pointerWentDown);

private:
    Engine& engine_;
    Ref<Selectable> focused_;
};

} // namespace platform
