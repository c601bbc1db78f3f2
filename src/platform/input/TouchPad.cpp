#include "platform/input/TouchPad.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void TouchPad::Load(Fields& f) {
    TouchControl::Load(f);
    f.Get("horizontalAxis", horizontalAxis);
    f.Get("verticalAxis", verticalAxis);
    f.Get("sensitivity", sensitivity);
    if (!std::isfinite(sensitivity)) f.Fail("sensitivity", "must be a number");
}

Vector2 TouchPad::delta() const {
    if (!isLive() || frame_ != engine().time().frameCount) return {};
    return frameDelta_ * sensitivity;
}

void TouchPad::OnPress(Vector2 screen) { last_ = screen; }

void TouchPad::OnMove(Vector2 screen) {
    const int frame = engine().time().frameCount;
    if (frame != frame_) {
        frame_ = frame;
        frameDelta_ = {};
    }
    const RectTransform* rt = rectTransform();
    const float scale = rt ? CanvasScaleOf(*rt) : 1.0f;
    frameDelta_ += (screen - last_) / (scale > 0 ? scale : 1.0f);
    last_ = screen;
}

void TouchPad::OnRelease() {}

} // namespace platform
