#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class AudioClip;

// Identifies one audio source to the back end; never 0.
using AudioSourceId = std::uint64_t;

// What actually makes the sound: the engine's audio sources tell it what to play, and it keeps
// one voice per source plus any number of overlapping one-shots. Volumes are 0 to 1 and already
// take the source's mute into account (a muted source plays at volume 0). Headless runs use
// RecordingAudioBackend; the desktop front end installs a mixer.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` from its beginning on the source's voice, replacing what the voice played.
    virtual void Play(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    // Plays `clip` once over whatever the source plays, at sourceVolume × volumeScale; later
    // volume changes of the source apply to it too.
    virtual void PlayOneShot(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip, float sourceVolume,
                             float volumeScale) = 0;
    // Stops the source's voice and its one-shots, and ends a pause.
    virtual void Stop(AudioSourceId source) = 0;
    // Pauses or resumes the source's voice and its one-shots.
    virtual void SetPaused(AudioSourceId source, bool paused) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    virtual void SetLoop(AudioSourceId source, bool loop) = 0;
    // The source is gone: stop it and forget it.
    virtual void Release(AudioSourceId source) = 0;
};

} // namespace platform
