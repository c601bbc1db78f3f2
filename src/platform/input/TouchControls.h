#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/object/Object.h"

namespace platform {

class TouchControl;

// The on-screen touch controls of the loaded scenes by name (Engine::Get<TouchControls>()). A
// control joins when it first wakes and leaves when it is destroyed.
//
// Axes and buttons read what the live controls (active, enabled, activated) give this frame: an
// axis is the sum over the joysticks and touch pads that feed an axis of that name
// ("Horizontal", "Mouse X", ...); a button is held when a live touch button of that name is.
class TouchControls : public EngineSystem {
public:
    using EngineSystem::EngineSystem;

    // The control of that name (the first to join when several share it), or nullptr.
    TouchControl* Find(std::string_view controlName) const;
    template <class T>
    T* Find(std::string_view controlName) const {
        return dynamic_cast<T*>(Find(controlName));
    }
    // The live controls in the order they joined (a new list: the frame's own queries walk the
    // controls in place).
    std::vector<TouchControl*> controls() const;

    float GetAxis(std::string_view axis) const;
    bool GetButton(std::string_view button) const;

    // Per control, by name; false when there is no such control.
    bool SetTrackOutside(std::string_view controlName, bool track);
    bool SetActivated(std::string_view controlName, bool activated);

    // --- used by the controls
    void Register(TouchControl& control);
    void Unregister(TouchControl& control);

private:
    std::vector<Ref<TouchControl>> controls_; // in the order they joined
};

} // namespace platform
