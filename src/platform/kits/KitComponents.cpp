#include "platform/kits/KitComponents.h"

#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/ai/SoldierBehaviour.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/fps/FpsKitComponents.h"
#include "platform/kits/pool/SpawnPool.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/object/ComponentRegistry.h"

namespace platform {

void RegisterKitComponents(ComponentRegistry& registry) {
    registry.Register<SpawnPool>("SpawnPool");
    RegisterFpsKitComponents(registry);
    registry.Register<BodyCollider>("BodyCollider");
    registry.Register<RagdollManager>("RagdollManager");
    registry.Register<SoldierBehaviour>("SoldierBehaviour");
    registry.Register<SoldierHealth>("SoldierHealth");
    registry.Register<SoldierAiming>("SoldierAiming");
    registry.Register<SoldierGun>("SoldierGun");
    registry.Register<SoldierAnimation>("SoldierAnimation");
}

} // namespace platform
