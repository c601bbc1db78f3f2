#include "core/audio/AudioVolumeRunTimeManager.h"

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"

#include "core/audio/VolumeSwitches.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GunSoundVolumes.h"
#include "platform/object/Fields.h"

namespace game {

void AudioVolumeRunTimeManager::Load(platform::Fields& f) {
    f.Get("isMusic", isMusic);
    f.Get("isAIPlayerGunScript", isAIPlayerGunScript);
    f.GetRange("_targetVolume", _targetVolume, 0, 1);
}

void AudioVolumeRunTimeManager::OnEnable() {
    _selfAudioSources = GetComponent<platform::AudioSource>();
    if (isAIPlayerGunScript) {
        _gunScript = GetComponent<platform::GunSoundVolumes>();
        if (platform::GunSoundVolumes* gun = _gunScript.get()) {
            _bulletSoundVolumeEnter = gun->bulletSoundVolume();
            _reloadVolumeEnter = gun->reloadSoundVolume();
        }
    }
    OnVolumeChanged();
    RegisterEvents();
}

void AudioVolumeRunTimeManager::OnDisable() {
    UnregisterEvents();
    // The gun leaves with its own volumes, so that the next enable (a pooled soldier coming
    // back) takes those and not the silence this left while the sound was off.
    if (platform::GunSoundVolumes* gun = _gunScript.get(); gun && isAIPlayerGunScript) {
        gun->SetBulletSoundVolume(_bulletSoundVolumeEnter);
        gun->SetReloadSoundVolume(_reloadVolumeEnter);
    }
}

void AudioVolumeRunTimeManager::OnVolumeChanged() {
    platform::AudioSource* source = _selfAudioSources.get();
    if (!source) return;
    const bool musicOn = VolumeSwitches::IsMusicOn();
    const bool soundOn = VolumeSwitches::IsSoundOn();
    if (platform::GunSoundVolumes* gun = _gunScript.get(); gun && isAIPlayerGunScript) {
        gun->SetReloadSoundVolume(soundOn ? _reloadVolumeEnter : 0.0f);
        gun->SetBulletSoundVolume(soundOn ? _bulletSoundVolumeEnter : 0.0f);
    }
    source->SetVolume((isMusic ? musicOn : soundOn) ? _targetVolume : 0.0f);
}

// registered for ON_VOLUME_CHANGED in OnEnable, removed in OnDisable
void AudioVolumeRunTimeManager::RegisterEvents() {
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnVolumeChanged,
                                                                              VolumeListener());
}

void AudioVolumeRunTimeManager::UnregisterEvents() {
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnVolumeChanged,
                                                                                 VolumeListener());
}

const Listener& AudioVolumeRunTimeManager::VolumeListener() {
    if (!volumeListener_) volumeListener_.emplace(this, &AudioVolumeRunTimeManager::OnVolumeChanged);
    return *volumeListener_;
}

} // namespace game
