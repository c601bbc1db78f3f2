#pragma once

namespace platform {
class ComponentRegistry;
}

namespace host {

// Registers the component types the game's data names: the engine's kits, then every layer of
// the game, lowest first, so that scene and template data can attach and configure them.
void RegisterGameComponents(platform::ComponentRegistry& registry);

} // namespace host
