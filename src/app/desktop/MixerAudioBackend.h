#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace desktop {

// The engine's audio back end on SDL_mixer (opened by DesktopAudio). Each clip becomes a mixer
// chunk, converted from its PCM to the device's format once; each source has a channel for its
// voice, and every one-shot takes a channel of its own so that they overlap. Volumes are the
// source's (times the one-shot's scale); pausing holds the voice and the one-shots.
//
// SDL_mixer cannot change a playing channel's looping, so turning a loop off lets the current
// round run out (the channel is set to expire at its end) and turning it on restarts the clip
// as soon as Update() sees the round has ended.
class MixerAudioBackend : public platform::AudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool logPlays = false; // each clip started goes to the log ("sound Sounds/Shot")

    void Play(platform::AudioSourceId source, const std::shared_ptr<const platform::AudioClip>& clip, float volume,
              bool loop) override;
    void PlayOneShot(platform::AudioSourceId source, const std::shared_ptr<const platform::AudioClip>& clip,
                     float sourceVolume, float volumeScale) override;
    void Stop(platform::AudioSourceId source) override;
    void SetPaused(platform::AudioSourceId source, bool paused) override;
    void SetVolume(platform::AudioSourceId source, float volume) override;
    void SetLoop(platform::AudioSourceId source, bool loop) override;
    void Release(platform::AudioSourceId source) override;

    // Once a frame: frees the channels that have finished and restarts voices that should loop.
    void Update();
    // Channels playing now (voices and one-shots), for tests and the report.
    int playingChannels() const;

private:
    // A clip in the device's format.
    struct Sound {
        std::vector<std::uint8_t> samples;
        Mix_Chunk* chunk = nullptr;
        std::uint32_t milliseconds = 0;
        ~Sound();
    };
    struct Channel {
        platform::AudioSourceId owner = 0;
        std::shared_ptr<Sound> sound;
        bool oneShot = false;
        bool looping = false; // started to loop
        float volumeScale = 1;
        std::uint64_t startedAt = 0; // ms on SDL's clock, moved on by pauses
        std::uint64_t pausedAt = 0;  // when paused, else 0
    };
    struct Source {
        float volume = 1;
        bool loop = false;
        bool paused = false;
        int voice = -1;              // the channel of its clip, or -1
        bool restartLooping = false; // the voice should loop but plays a single round
    };

    std::shared_ptr<Sound> SoundFor(const std::shared_ptr<const platform::AudioClip>& clip);
    int FreeChannel();
    int Start(Source& source, platform::AudioSourceId id, const std::shared_ptr<const platform::AudioClip>& clip,
              bool loop, bool oneShot, float volumeScale);
    void Halt(int channel);
    void ApplyVolume(int channel, const Source& source);
    std::uint32_t ElapsedInRound(const Channel& channel) const;

    int deviceFrequency_ = 44100;
    std::uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 2;
    std::map<const platform::AudioClip*, std::pair<std::weak_ptr<const platform::AudioClip>, std::shared_ptr<Sound>>>
        sounds_;
    std::map<platform::AudioSourceId, Source> sources_;
    std::vector<Channel> channels_; // by mixer channel number; owner 0 when free
};

} // namespace desktop
