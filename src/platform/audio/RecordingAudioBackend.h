#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// The silent back end of headless runs and tests: it plays nothing and writes down, by clip
// name and in order, every play (Play and PlayOneShot) that would be heard. A play at volume 0
// (a muted source, a source at volume 0, a one-shot scaled to 0) still happens for the source
// but is not written down, since nobody hears it. A looping voice that was silent and is given a
// volume above 0 (the music switched on while the music plays) is written down then, when it
// starts to be heard; a voice that does not loop may have ended by then, so it is not.
class RecordingAudioBackend : public AudioBackend {
public:
    void Play(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void PlayOneShot(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip, float sourceVolume,
                     float volumeScale) override;
    void Stop(AudioSourceId source) override { voices_.erase(source); }
    void SetPaused(AudioSourceId, bool) override {}
    void SetVolume(AudioSourceId source, float volume) override;
    void SetLoop(AudioSourceId source, bool loop) override;
    void Release(AudioSourceId source) override { voices_.erase(source); }

    // The clip names heard since the last call, in order; clears the list.
    std::vector<std::string> TakePlayed();
    const std::vector<std::string>& played() const { return played_; }

private:
    // The clip on a source's voice, from Play until Stop or Release.
    struct Voice {
        std::string clip;
        float volume = 0;
        bool loop = false;
    };
    std::map<AudioSourceId, Voice> voices_;
    std::vector<std::string> played_;
};

} // namespace platform
