#pragma once

namespace platform {

class ComponentRegistry;

// Registers the physics components by name: "BoxCollider", "SphereCollider", "CapsuleCollider"
// and "Rigidbody".
void RegisterPhysicsComponents(ComponentRegistry& registry);

} // namespace platform
