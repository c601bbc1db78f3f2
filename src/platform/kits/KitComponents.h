#pragma once

namespace platform {

class ComponentRegistry;

// Registers the components of every kit by name: the spawn pool, the first-person kit (see
// RegisterFpsKitComponents), the ragdoll ("BodyCollider", "RagdollManager") and the soldiers
// ("SoldierBehaviour", "SoldierHealth", "SoldierAiming", "SoldierGun", "SoldierAnimation").
// The engine registers only its own components; whoever builds an engine for a game that uses
// the kits (the front end's host, a test) calls this once after creating it.
void RegisterKitComponents(ComponentRegistry& registry);

} // namespace platform
