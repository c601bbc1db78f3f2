#pragma once

namespace platform {

class ComponentRegistry;

// Registers the engine's own component types by name (cameras, colliders, widgets, touch
// controls, ...); the kits register theirs through RegisterKitComponents.
void RegisterPlatformComponents(ComponentRegistry& registry);

} // namespace platform
