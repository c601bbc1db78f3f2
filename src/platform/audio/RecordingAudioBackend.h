#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// The silent back end of headless runs and tests: it plays nothing and writes down, by clip
// name and in order, every play (Play and PlayOneShot) that would be heard. A play at volume 0
// (a muted source, a source at volume 0, a one-shot scaled to 0) still happens for the source
// but is not written down, since nobody hears it; unmuting it later is not a new play.
class RecordingAudioBackend : public AudioBackend {
public:
    void Play(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void PlayOneShot(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip, float sourceVolume,
                     float volumeScale) override;
    void Stop(AudioSourceId) override {}
    void SetPaused(AudioSourceId, bool) override {}
    void SetVolume(AudioSourceId, float) override {}
    void SetLoop(AudioSourceId, bool) override {}
    void Release(AudioSourceId) override {}

    // The clip names heard since the last call, in order; clears the list.
    std::vector<std::string> TakePlayed();
    const std::vector<std::string>& played() const { return played_; }

private:
    std::vector<std::string> played_;
};

} // namespace platform
