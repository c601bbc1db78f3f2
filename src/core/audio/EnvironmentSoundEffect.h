#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/Routine.h"

namespace platform {
class AudioClip;
class AudioSource;
} // namespace platform

namespace game {

// An ambient sound: from its first frame on, it waits a random time between minTime and maxTime,
// plays one clip of its list (chosen at random) once on its object's audio source, and again.
// With no clips it never plays. Draws go through the engine's random source.
//
// Data fields: "_effectSoundClipList" (clip paths), "minTime", "maxTime" (seconds).
class EnvironmentSoundEffect : public platform::Component {
public:
    void Load(platform::Fields& fields) override;
    void Start() override; // takes the audio source and starts the cycle

    std::vector<std::shared_ptr<const platform::AudioClip>> _effectSoundClipList; // the clips to choose from
    platform::Ref<platform::AudioSource> _audioSources;                           // the object's audio source
    float minTime = 5;                                                            // shortest wait, seconds
    float maxTime = 15;                                                           // longest wait, seconds

private:
    platform::Routine AmbientCycle();
};

} // namespace game
