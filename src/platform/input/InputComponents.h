#pragma once

namespace platform {

class ComponentRegistry;

// Registers the touch controls by name: "Joystick", "TouchPad" and "TouchButton".
void RegisterInputComponents(ComponentRegistry& registry);

} // namespace platform
