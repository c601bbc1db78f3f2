#include "platform/audio/RecordingAudioBackend.h"

#include <utility>

#include "platform/audio/AudioClip.h"

namespace platform {

void RecordingAudioBackend::Play(AudioSourceId, const std::shared_ptr<const AudioClip>& clip, float volume, bool) {
    if (clip && volume > 0) played_.push_back(clip->name());
}

void RecordingAudioBackend::PlayOneShot(AudioSourceId, const std::shared_ptr<const AudioClip>& clip, float sourceVolume,
                                        float volumeScale) {
    if (clip && sourceVolume * volumeScale > 0) played_.push_back(clip->name());
}

std::vector<std::string> RecordingAudioBackend::TakePlayed() { return std::exchange(played_, {}); }

} // namespace platform
