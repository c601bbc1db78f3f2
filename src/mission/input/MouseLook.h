#pragma once

#include <string>

#include "platform/kits/fps/InputSource.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class MobileInput;
} // namespace platform

namespace game {

// The desktop's captured look. During play (the mission under way, the player alive and in
// control, no window over the HUD, time running) it asks the engine for the cursor lock, which a
// front end with a mouse turns into a captured, hidden cursor; out of play it lets go, so menus,
// windows and the pause free the cursor and the mouse does not look.
//
// While playing it feeds the kit's look axes ("Mouse X", "Mouse Y") with the frame's relative
// mouse motion × lookScale × the player's mouse sensitivity (the vertical turn negated with
// invert-Y). The kit turns look units into degrees by the look sensitivity of the settings and,
// through a scope, by the zoom's look scale, exactly as it does the touch look. The motion is the
// sum over the frame and is never scaled by the frame's time: a movement turns the view by the
// same angle at any frame rate.
//
// The mouse settings are read each time play starts or resumes (a settings window, the only
// place they change, is over the mission while they do).
//
// Data: "lookScale" (0.25 look units per pixel).
class MouseLook : public platform::Component {
public:
    float lookScale = 0.25f; // look units per pixel of mouse motion

    // --- state
    // Whether the mission is being played (and the lock asked for), as of this frame's Update.
    bool playing() const { return playing_; }
    // The look axis from this frame's mouse motion; 0 out of play.
    float GetLook(const std::string& axis) const;

    void Load(platform::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    // Works out whether the mission is played; asks for the lock or lets go when that changes.
    void Update() override;

private:
    bool IsPlaying() const;
    void Attach();
    void Detach();
    void SetPlaying(bool playing);

    platform::Ref<platform::MobileInput> input_;
    platform::AxisSource::Id lookSource_ = 0;
    bool playing_ = false;
    float mouseSensitivity_ = 1; // read when play starts
    bool invertY_ = false;
};

} // namespace game
