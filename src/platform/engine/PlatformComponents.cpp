#include "platform/engine/PlatformComponents.h"

#include "platform/nav/NavComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/ComponentRegistry.h"
#include "platform/render/Camera.h"

namespace platform {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Camera>("Camera");
    RegisterNavComponents(registry);
}

} // namespace platform
