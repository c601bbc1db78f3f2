#include "platform/input/TouchButton.h"

namespace platform {

void TouchButton::OnPress(Vector2 /*screen*/) { onPressed(); }

void TouchButton::OnRelease() { onReleased(); }

} // namespace platform
