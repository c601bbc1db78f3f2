#pragma once

#include <string>

#include "platform/input/TouchControl.h"

namespace platform {

// An on-screen look pad ("LookPad"): the tracked finger's movement during this frame, in canvas
// units × sensitivity (x right, y up), read through the two axes. It reads 0 in a frame in which
// the finger did not move. The first movement counts from where the finger went down, so the
// few pixels before a drag begins are not lost. It also takes pointer events forwarded by
// another control (a fire button that steers the view) as if they were its own.
//
// Data: TouchControl's, "horizontalAxis" ("Mouse X"), "verticalAxis" ("Mouse Y"),
// "sensitivity" (1).
class TouchPad : public TouchControl {
public:
    // --- data
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 1;

    // This frame's movement.
    Vector2 delta() const;

    void Load(Fields& fields) override;

protected:
    void OnPress(Vector2 screen) override;
    void OnMove(Vector2 screen) override;
    void OnRelease() override;

private:
    Vector2 last_;       // the finger's last screen point
    Vector2 frameDelta_; // canvas units this frame
    int frame_ = -1;     // the frame frameDelta_ belongs to
};

} // namespace platform
