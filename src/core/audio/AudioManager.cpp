#include "core/audio/AudioManager.h"

#include "core/resources/ResourceManager.h"

#include "core/audio/VolumeSwitches.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/DataError.h"

namespace game {

using platform::AudioSource;
using platform::Log;

platform::Ref<AudioManager> AudioManager::instance;

namespace {
constexpr float kEffectPeriod = 0.5f; // one clip plays at most once in this many seconds
} // namespace

// --- lifecycle

void AudioManager::Awake() {
    instance = this;
    if (isLoad) LoadClips();
    _musicAudioSource = FindChannel("AudioSource_Music");
    _soundAudioSource = FindChannel("AudioSource_Sound");
    MusicVolume();
    SoundVolume();
}

void AudioManager::Update() {
    currentACTime += engine().time().deltaTime;
    if (currentACTime >= kEffectPeriod) {
        _currnetAC = nullptr;
        currentACTime = 0;
    }
}

void AudioManager::LoadClips() {
    clipList = ResourceManager::GetInstance().GetAllAudioClip();
    for (const Clip& clip : clipList) {
        const auto [it, added] = allAudioClip.emplace(clip->name(), clip);
        if (!added) {
            Log::Error(gameObject().path() + ": AudioManager: two clips named \"" + clip->name() + "\", \"" +
                       it->second->path() + "\" and \"" + clip->path() + "\"; the first is used");
        }
    }
    isLoad = false;
}

platform::Ref<AudioSource> AudioManager::FindChannel(std::string_view childName) const {
    platform::Transform* child = transform().Find(childName);
    AudioSource* source = child ? child->gameObject().GetComponent<AudioSource>() : nullptr;
    if (!source) {
        Log::Error(gameObject().path() + ": AudioManager needs a child \"" + std::string(childName) +
                   "\" with an AudioSource");
    }
    return source;
}

// --- switches

void AudioManager::MusicVolume() {
    _isMusicVolumeOn = VolumeSwitches::IsMusicOn();
    if (_musicAudioSource) _musicAudioSource->SetVolume(_isMusicVolumeOn ? 1.0f : 0.0f);
}

void AudioManager::SoundVolume() {
    _isSoundVolumeOn = VolumeSwitches::IsSoundOn();
    if (_soundAudioSource) _soundAudioSource->SetVolume(_isSoundVolumeOn ? 1.0f : 0.0f);
}

void AudioManager::SetIsMusicVolumeOn(bool) { MusicVolume(); }
void AudioManager::SetIsSoundVolumeOn(bool) { SoundVolume(); }

// --- music

void AudioManager::PlayBackGroundMusic(MusicType musicType, bool loop) {
    AudioSource* channel = _musicAudioSource.get();
    const Clip clip = GetMusinAudioClip(musicType);
    if (!channel || !clip) return;
    if (channel->clip() == clip && channel->isPlaying()) return;
    channel->SetMute(false);
    channel->SetClip(clip);
    channel->Play();
    channel->SetLoop(loop);
}

void AudioManager::StopPlayGameingMusic() {
    AudioSource* channel = _musicAudioSource.get();
    if (!channel) return;
    channel->SetMute(true);
    channel->Stop();
    channel->SetLoop(false);
}

void AudioManager::JustMuteGamingMusic(bool isMute) {
    if (_musicAudioSource) _musicAudioSource->SetMute(isMute);
}

// --- effects

void AudioManager::PlayEffect(SoundType soundType) {
    const Clip clip = GetSoundAudioClip(soundType);
    AudioSource* channel = _soundAudioSource.get();
    if (!channel || channel->volume() == 0) return; // the sound switch is off
    if (!clip) return;
    if (_currnetAC && _currnetAC->name() == clip->name()) return;
    channel->PlayOneShot(clip);
    _currnetAC = clip;
}

// --- clips

AudioManager::Clip AudioManager::GetMusinAudioClip(MusicType musicType) const { return ClipNamed(ToString(musicType)); }

AudioManager::Clip AudioManager::GetSoundAudioClip(SoundType soundType) const { return ClipNamed(ToString(soundType)); }

AudioManager::Clip AudioManager::ClipNamed(std::string_view name) const {
    if (auto it = allAudioClip.find(name); it != allAudioClip.end()) return it->second;
    Log::Error(gameObject().path() + ": AudioManager has no clip named \"" + std::string(name) + "\" in \"Music/\"");
    return nullptr;
}

} // namespace game
