#pragma once

#include <string>

#include "platform/input/TouchControl.h"
#include "platform/object/Object.h"

namespace platform {

// An on-screen joystick ("WalkController"): a finger that goes down inside its area drags the
// knob, which follows the finger up to `radius` canvas units from the centre of the area; the
// knob's offset over the radius gives the two axes (each -1 to 1, together at most 1 long, x
// right and y up), with values inside deadZone read as 0. When the finger lets go (or slides
// out, unless trackOutside) the knob returns to the centre and both axes read 0.
//
// Data: TouchControl's, "horizontalAxis" ("Horizontal"), "verticalAxis" ("Vertical"), "radius"
// (0: half the area's smaller side), "deadZone" (0), "knob" (path of the knob's widget; default
// the child named "Knob"), and trackOutside defaults to true here.
class Joystick : public TouchControl {
public:
    // --- data
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 0;
    float deadZone = 0;

    // --- state
    // The axes now (0, 0 when idle or deactivated).
    Vector2 value() const;
    // How far the knob may travel, in the control's units.
    float travel() const;
    RectTransform* knob() const;

    Joystick();
    void Load(Fields& fields) override;
    void Awake() override;

protected:
    void OnPress(Vector2 screen) override;
    void OnMove(Vector2 screen) override;
    void OnRelease() override;

private:
    void Follow(Vector2 screen);

    Ref<GameObject> knob_;
    Vector2 knobRest_;
    Vector2 offset_; // of the knob from the centre, control units
};

} // namespace platform
