#pragma once

namespace platform {

class ComponentRegistry;

// Registers the engine's own component types by name (cameras, colliders, widgets, ...).
void RegisterPlatformComponents(ComponentRegistry& registry);

} // namespace platform
