#pragma once

namespace platform {

class ComponentRegistry;

// Registers the first-person kit's components by name: "PlayerEventHub", "PlayerDamageHandler",
// "CameraShake", "PlayerController", "MobileInput", "Inventory", "WeaponHandler", "Shooter",
// "MeleeAttack", "GrenadeThrower", "Grenade", "Projectile", "Crosshair" and "Zoom".
void RegisterFpsKitComponents(ComponentRegistry& registry);

} // namespace platform
