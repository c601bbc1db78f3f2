/*
 * Plays clips for numbered sources on mixer channels. A play call converts the clip or finds it in
 * the cache, picks a free channel, records the owner there and starts it; later calls find a
 * source's sounds by scanning the channels for that owner. channels_ runs parallel to the mixer's
 * own channels, so an index means the same in both. A finished channel keeps its record until
 * Update() clears it, which also happens when a play call finds no free channel. The device must
 * be open before construction, because its format is read once there.
 */
#include "app/desktop/MixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

namespace desktop {
namespace {
constexpr int kFirstChannels = 32;

float Clamp01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; } // NaN reads as 0

int MixerVolume(float volume) { return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)); }
} // namespace

MixerAudioBackend::Sound::~Sound() {
    if (chunk) Mix_FreeChunk(chunk); // the samples are ours (QuickLoad): only the chunk goes
}

MixerAudioBackend::MixerAudioBackend() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Zero means that no device is open; the defaults of 44100 Hz and two channels then stand,
    // with 16-bit samples.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        deviceFrequency_ = frequency;
        deviceFormat_ = format;
        deviceChannels_ = channels;
    } else {
        deviceFormat_ = AUDIO_S16SYS;
    }
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops first because the mixer reads straight from the sample buffers that the
    // clears below release.
    Mix_HaltChannel(-1);
    channels_.clear();
    sources_.clear();
    sounds_.clear();
}

// --- clips

std::shared_ptr<MixerAudioBackend::Sound>
MixerAudioBackend::SoundFor(const std::shared_ptr<const platform::AudioClip>& clip) {
    if (!clip || clip->pcm().empty()) return nullptr;
    auto it = sounds_.find(clip.get());
    // The key is a bare address, which a new clip may reuse after an old one is destroyed.
    // Comparing the locked weak pointer shows whether the entry belongs to this very clip; if not,
    // it is converted again and the entry replaced.
    if (it != sounds_.end() && it->second.first.lock() == clip) return it->second.second;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(), deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceFrequency_) < 0) {
        platform::Log::Warning("cannot play " + clip->path() + ": " + SDL_GetError());
        return nullptr;
    }
    auto sound = std::make_shared<Sound>();
    const std::size_t bytes = clip->pcm().size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, len_mult
    // times the input, and is cut to the final length afterwards.
    sound->samples.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(sound->samples.data(), clip->pcm().data(), bytes);
    cvt.buf = sound->samples.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        platform::Log::Warning("cannot play " + clip->path() + ": " + SDL_GetError());
        return nullptr;
    }
    sound->samples.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into samples without copying, so the vector must not be resized from here
    // on.
    sound->chunk = Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size()));
    if (!sound->chunk) {
        platform::Log::Warning("cannot play " + clip->path() + ": " + Mix_GetError());
        return nullptr;
    }
    sound->milliseconds = static_cast<std::uint32_t>(static_cast<double>(clip->length()) * 1000.0);
    sounds_[clip.get()] = {clip, sound};
    return sound;
}

// --- channels

int MixerAudioBackend::FreeChannel() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner == 0 && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    }
    // Channels that have ended but still have an owner are reclaimed before the mixer is asked for
    // more. If that frees none, the number doubles: with 32 in use it becomes 64 and channel 32 is
    // returned.
    Update();
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner == 0 && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    }
    const int first = static_cast<int>(channels_.size());
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(first * 2)));
    return static_cast<int>(channels_.size()) > first ? first : -1;
}

int MixerAudioBackend::Start(Source& source, platform::AudioSourceId id,
                             const std::shared_ptr<const platform::AudioClip>& clip, bool loop, bool oneShot,
                             float volumeScale) {
    const std::shared_ptr<Sound> sound = SoundFor(clip);
    if (!sound) return -1;
    const int ch = FreeChannel();
    if (ch < 0) return -1;
    // Take this reference only after FreeChannel(), which may grow channels_ and move its
    // elements.
    Channel& c = channels_[static_cast<std::size_t>(ch)];
    c = Channel{id, sound, oneShot, loop, volumeScale, SDL_GetTicks64(), 0};
    // The volume depends on the record just written, and is set before playing so that the sound
    // doesn't begin at the level left by the channel's last user.
    ApplyVolume(ch, source);
    if (Mix_PlayChannel(ch, sound->chunk, loop ? -1 : 0) < 0) {
        platform::Log::Warning("cannot play " + clip->path() + ": " + Mix_GetError());
        c = Channel{};
        return -1;
    }
    if (source.paused) {
        Mix_Pause(ch);
        // With both times equal, no time has elapsed, and resuming moves the start to that moment.
        c.pausedAt = c.startedAt;
    }
    return ch;
}

// Leaves the source's voice number alone, so callers must reset it themselves.
void MixerAudioBackend::Halt(int ch) {
    if (ch < 0 || ch >= static_cast<int>(channels_.size())) return;
    Mix_HaltChannel(ch);
    channels_[static_cast<std::size_t>(ch)] = Channel{};
}

void MixerAudioBackend::ApplyVolume(int ch, const Source& source) {
    const Channel& c = channels_[static_cast<std::size_t>(ch)];
    Mix_Volume(ch, MixerVolume(source.volume * (c.oneShot ? c.volumeScale : 1.0f)));
}

std::uint32_t MixerAudioBackend::ElapsedInRound(const Channel& c) const {
    const std::uint64_t now = c.pausedAt ? c.pausedAt : SDL_GetTicks64();
    const std::uint64_t elapsed = now - c.startedAt;
    const std::uint64_t length = c.sound ? c.sound->milliseconds : 0;
    // For a 1500 ms clip begun at 1000, at 4500 the elapsed 3500 leaves 500 ms into the third
    // round. The test for zero avoids dividing by an empty length.
    return static_cast<std::uint32_t>(length ? elapsed % length : elapsed);
}

void MixerAudioBackend::Update() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        const int ch = static_cast<int>(i);
        // A paused channel still counts as playing to the mixer, so it isn't freed here.
        if (c.owner == 0 || Mix_Playing(ch)) continue;
        auto it = sources_.find(c.owner);
        // Only the source's current voice may restart or clear the voice number; one-shots with
        // the same owner are just freed.
        if (it != sources_.end() && !c.oneShot && it->second.voice == ch) {
            Source& s = it->second;
            if (s.restartLooping && s.loop && c.sound) {
                // A loop switched on during a single round: go on looping from the start.
                s.restartLooping = false;
                c.looping = true;
                c.startedAt = SDL_GetTicks64();
                // On success the channel keeps its record; on failure it falls through and is
                // freed like a finished one.
                if (Mix_PlayChannel(ch, c.sound->chunk, -1) >= 0) continue;
            }
            s.voice = -1;
        }
        c = Channel{};
    }
    // Clips nobody holds any more (their channels keep their sound until they end).
    std::erase_if(sounds_, [](const auto& entry) { return entry.second.first.expired(); });
}

int MixerAudioBackend::playingChannels() const {
    int n = 0;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner != 0 && Mix_Playing(static_cast<int>(i))) ++n;
    }
    return n;
}

// --- the engine's calls

void MixerAudioBackend::Play(platform::AudioSourceId id, const std::shared_ptr<const platform::AudioClip>& clip,
                             float volume, bool loop) {
    if (logPlays && clip) platform::Log::Info("sound " + clip->path());
    Source& s = sources_[id];
    s.volume = Clamp01(volume);
    s.loop = loop;
    s.restartLooping = false;
    // Only the old voice is cut off; the source's one-shots play on. A paused source stays paused,
    // so the new clip is held from its start.
    if (s.voice >= 0) Halt(s.voice);
    s.voice = Start(s, id, clip, loop, false, 1);
}

void MixerAudioBackend::PlayOneShot(platform::AudioSourceId id, const std::shared_ptr<const platform::AudioClip>& clip,
                                    float sourceVolume, float volumeScale) {
    if (logPlays && clip) platform::Log::Info("sound " + clip->path());
    Source& s = sources_[id];
    s.volume = Clamp01(sourceVolume);
    // The channel number isn't kept: one-shots are found again through their owner, and voice
    // stays with the main clip.
    Start(s, id, clip, false, true, volumeScale);
}

void MixerAudioBackend::Stop(platform::AudioSourceId id) {
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner == id) Halt(static_cast<int>(i));
    }
    it->second.voice = -1;
    it->second.paused = false;
    it->second.restartLooping = false;
}

void MixerAudioBackend::SetPaused(platform::AudioSourceId id, bool paused) {
    Source& s = sources_[id];
    // Without this return, a second pause would overwrite pausedAt and lose the time already spent
    // paused.
    if (s.paused == paused) return;
    s.paused = paused;
    const std::uint64_t now = SDL_GetTicks64();
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        if (c.owner != id) continue;
        if (paused) {
            Mix_Pause(static_cast<int>(i));
            c.pausedAt = now;
        } else {
            Mix_Resume(static_cast<int>(i));
            // Shifting the start leaves out the pause: started at 1000, paused at 1800 and resumed
            // at 5000, it becomes 4200, so 800 ms still count as played.
            if (c.pausedAt) c.startedAt += now - c.pausedAt;
            c.pausedAt = 0;
        }
    }
}

void MixerAudioBackend::SetVolume(platform::AudioSourceId id, float volume) {
    Source& s = sources_[id];
    s.volume = Clamp01(volume);
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].owner == id) ApplyVolume(static_cast<int>(i), s);
    }
}

void MixerAudioBackend::SetLoop(platform::AudioSourceId id, bool loop) {
    Source& s = sources_[id];
    s.loop = loop;
    if (s.voice < 0) return;
    Channel& c = channels_[static_cast<std::size_t>(s.voice)];
    if (!c.sound) return;
    if (loop) {
        if (c.looping) {
            Mix_ExpireChannel(s.voice, -1); // a round that was to be the last goes on looping
        } else {
            s.restartLooping = true;
        }
    } else {
        s.restartLooping = false;
        // In a 1500 ms clip that is 500 ms into its round, 1000 ms are left before the channel
        // expires.
        if (c.looping) {
            // Play out the current round, then stop.
            const std::uint32_t left = c.sound->milliseconds - ElapsedInRound(c);
            Mix_ExpireChannel(s.voice, static_cast<int>(std::max<std::uint32_t>(left, 1)));
        }
    }
}

void MixerAudioBackend::Release(platform::AudioSourceId id) {
    // Stopping comes first because Stop() does nothing for an id that is no longer in sources_,
    // and its channels would play on.
    Stop(id);
    sources_.erase(id);
}

} // namespace desktop
