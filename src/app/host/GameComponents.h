#pragma once

namespace platform {
class ComponentRegistry;
}

namespace host {

// Registers the component types of every layer of the game, lowest first, so that scene and
// template data can attach and configure them.
void RegisterGameComponents(platform::ComponentRegistry& registry);

} // namespace host
