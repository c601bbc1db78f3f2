#include "core/GameComponents.h"

#include "core/boot/LoadingOnces.h"
#include "core/boot/Splash.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioVolumeRunTimeManager.h"
#include "core/audio/EnvironmentSoundEffect.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
    registry.Register<LoadingOnces>("LoadingOnces");
    registry.Register<Splash>("Splash");
    // audio
    registry.Register<AudioManager>("AudioManager");
    registry.Register<AudioVolumeRunTimeManager>("AudioVolumeRunTimeManager");
    registry.Register<EnvironmentSoundEffect>("EnvironmentSoundEffect");
}

} // namespace game
