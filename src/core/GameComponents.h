#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

// Registers every component type of the game by name, so that scene and template data can attach
// and configure them.
void RegisterGameComponents(platform::ComponentRegistry& registry);

} // namespace game
