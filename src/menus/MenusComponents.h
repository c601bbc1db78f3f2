#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

// Registers the component types of the menus by name, so that scene and template data can
// attach and configure them.
void RegisterMenusComponents(platform::ComponentRegistry& registry);

} // namespace game
