#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

// Registers the component types of the online services by name and connects the
// save store's cloud upload to the cloud save.
void RegisterOnlineComponents(platform::ComponentRegistry& registry);

} // namespace game
