#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

// Registers the component types of advertising by name.
void RegisterAdsComponents(platform::ComponentRegistry& registry);

} // namespace game
