#pragma once

#include <functional>

namespace platform {
class Button;
class Toggle;
} // namespace platform

namespace game {

// How every screen wires its buttons and toggles.
struct EventTriggerListener {
    // Adds a click handler to `button` (if there is one) that plays the button sound first when
    // `isNeedClickAudio`, then calls `listener`.
    static void OnClickAddListener(platform::Button* button, std::function<void()> listener,
                                   bool isNeedClickAudio = true);
    // Adds a value-change handler to `toggle` (if there is one). Toggles play no sound.
    static void OnToggleValueChangedListener(platform::Toggle* toggle, std::function<void(bool)> listener,
                                             bool isNeedClickAudio = true);
};

} // namespace game
