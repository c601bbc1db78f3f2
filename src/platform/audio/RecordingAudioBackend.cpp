#include "platform/audio/RecordingAudioBackend.h"

#include <utility>

#include "platform/audio/AudioClip.h"

namespace platform {

void RecordingAudioBackend::Play(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip, float volume,
                                 bool loop) {
    if (!clip) {
        voices_.erase(source);
        return;
    }
    voices_[source] = Voice{clip->name(), volume, loop};
    if (volume > 0) played_.push_back(clip->name());
}

void RecordingAudioBackend::PlayOneShot(AudioSourceId, const std::shared_ptr<const AudioClip>& clip, float sourceVolume,
                                        float volumeScale) {
    if (clip && sourceVolume * volumeScale > 0) played_.push_back(clip->name());
}

void RecordingAudioBackend::SetVolume(AudioSourceId source, float volume) {
    const auto it = voices_.find(source);
    if (it == voices_.end()) return;
    Voice& voice = it->second;
    if (voice.loop && voice.volume <= 0 && volume > 0) played_.push_back(voice.clip);
    voice.volume = volume;
}

void RecordingAudioBackend::SetLoop(AudioSourceId source, bool loop) {
    if (const auto it = voices_.find(source); it != voices_.end()) it->second.loop = loop;
}

std::vector<std::string> RecordingAudioBackend::TakePlayed() { return std::exchange(played_, {}); }

} // namespace platform
