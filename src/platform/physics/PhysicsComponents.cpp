/*
 * Binds physics component classes to names in the caller's registry; the names are separate string
 * literals, so renaming a class in C++ leaves the name it is registered under unchanged.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/object/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<Rigidbody>("Rigidbody");
}

} // namespace platform
