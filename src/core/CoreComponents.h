#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

// Registers the component types of the core runtime (boot, windows, audio, utilities, the weapon inventory) by name, so
// that scene and template data can attach and configure them.
void RegisterCoreComponents(platform::ComponentRegistry& registry);

} // namespace game
