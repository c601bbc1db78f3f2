#include "core/GameComponents.h"

#include "core/boot/LoadingOnces.h"
#include "core/boot/Splash.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
    registry.Register<LoadingOnces>("LoadingOnces");
    registry.Register<Splash>("Splash");
}

} // namespace game
