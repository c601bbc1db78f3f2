#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

// Registers the component types of a mission by name, so that scene and template data can
// attach and configure them.
void RegisterMissionComponents(platform::ComponentRegistry& registry);

} // namespace game
