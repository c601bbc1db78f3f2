#include "platform/input/InputComponents.h"

#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"
#include "platform/object/ComponentRegistry.h"

namespace platform {

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.Register<Joystick>("Joystick");
    registry.Register<TouchPad>("TouchPad");
    registry.Register<TouchButton>("TouchButton");
}

} // namespace platform
