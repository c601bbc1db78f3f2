#pragma once

namespace platform {

class ComponentRegistry;

// Registers the navigation components by name: "NavMeshAgent" and "NavMeshBox".
void RegisterNavComponents(ComponentRegistry& registry);

} // namespace platform
