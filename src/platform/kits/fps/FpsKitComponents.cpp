#include "platform/kits/fps/FpsKitComponents.h"

#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/Crosshair.h"
#include "platform/kits/fps/Grenade.h"
#include "platform/kits/fps/GrenadeThrower.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/MeleeAttack.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/kits/fps/PlayerController.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/Projectile.h"
#include "platform/kits/fps/Shooter.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/kits/fps/Zoom.h"
#include "platform/object/ComponentRegistry.h"

namespace platform {

void RegisterFpsKitComponents(ComponentRegistry& registry) {
    registry.Register<PlayerEventHub>("PlayerEventHub");
    registry.Register<PlayerDamageHandler>("PlayerDamageHandler");
    registry.Register<CameraShake>("CameraShake");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<MobileInput>("MobileInput");
    registry.Register<Inventory>("Inventory");
    registry.Register<WeaponHandler>("WeaponHandler");
    registry.Register<Shooter>("Shooter");
    registry.Register<MeleeAttack>("MeleeAttack");
    registry.Register<GrenadeThrower>("GrenadeThrower");
    registry.Register<Grenade>("Grenade");
    registry.Register<Projectile>("Projectile");
    registry.Register<Crosshair>("Crosshair");
    registry.Register<Zoom>("Zoom");
}

} // namespace platform
