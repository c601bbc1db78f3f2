#include "platform/engine/PlatformComponents.h"

#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/pool/SpawnPool.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/nav/NavComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/ComponentRegistry.h"
#include "platform/render/Camera.h"

namespace platform {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Camera>("Camera");
    RegisterNavComponents(registry);
    registry.Register<SpawnPool>("SpawnPool");
    registry.Register<PlayerEventHub>("PlayerEventHub");
    registry.Register<PlayerDamageHandler>("PlayerDamageHandler");
    registry.Register<CameraShake>("CameraShake");
    registry.Register<BodyCollider>("BodyCollider");
    registry.Register<RagdollManager>("RagdollManager");
}

} // namespace platform
