#include "platform/input/TouchControls.h"

#include <algorithm>

#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControl.h"
#include "platform/input/TouchPad.h"

namespace platform {

void TouchControls::Register(TouchControl& control) {
    Unregister(control);
    controls_.emplace_back(&control);
}

void TouchControls::Unregister(TouchControl& control) {
    std::erase_if(controls_, [&](const Ref<TouchControl>& c) { return !c || c.get() == &control; });
}

std::vector<TouchControl*> TouchControls::controls() const {
    std::vector<TouchControl*> out;
    for (const Ref<TouchControl>& c : controls_) {
        if (TouchControl* t = c.get()) out.push_back(t);
    }
    return out;
}

TouchControl* TouchControls::Find(std::string_view controlName) const {
    for (const Ref<TouchControl>& c : controls_) {
        if (TouchControl* t = c.get(); t && t->controlName == controlName) return t;
    }
    return nullptr;
}

float TouchControls::GetAxis(std::string_view axis) const {
    float sum = 0;
    for (const Ref<TouchControl>& ref : controls_) {
        TouchControl* c = ref.get();
        if (!c || !c->isLive()) continue;
        if (auto* stick = dynamic_cast<Joystick*>(c)) {
            if (stick->horizontalAxis == axis) sum += stick->value().x;
            if (stick->verticalAxis == axis) sum += stick->value().y;
        } else if (auto* pad = dynamic_cast<TouchPad*>(c)) {
            if (pad->horizontalAxis == axis) sum += pad->delta().x;
            if (pad->verticalAxis == axis) sum += pad->delta().y;
        }
    }
    return sum;
}

bool TouchControls::GetButton(std::string_view button) const {
    for (const Ref<TouchControl>& ref : controls_) {
        if (auto* b = dynamic_cast<TouchButton*>(ref.get());
            b && b->isLive() && b->controlName == button && b->pressed())
            return true;
    }
    return false;
}

bool TouchControls::SetTrackOutside(std::string_view controlName, bool track) {
    TouchControl* c = Find(controlName);
    if (c) c->SetTrackOutside(track);
    return c != nullptr;
}

bool TouchControls::SetActivated(std::string_view controlName, bool activated) {
    TouchControl* c = Find(controlName);
    if (c) c->SetActivated(activated);
    return c != nullptr;
}

} // namespace platform
