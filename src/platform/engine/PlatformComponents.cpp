#include "platform/engine/PlatformComponents.h"

#include "platform/object/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<LineRenderer>("LineRenderer");
}

} // namespace platform
