#pragma once

#include <optional>

#include "core/events/Listener.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class AudioSource;
class GunSoundVolumes;
} // namespace platform

namespace game {

// Makes the audio source of its object follow the player's music or sound switch, and, on an
// enemy gun, the gun's bullet and reload sounds follow the sound switch too: volume 0 while the
// switch is off, the object's own volumes while it is on.
//
// Data fields: "isMusic", "isAIPlayerGunScript", "_targetVolume" (0 to 1).
class AudioVolumeRunTimeManager : public platform::Component {
public:
    // Re-reads both switches and applies them (the game fires ON_VOLUME_CHANGED after a switch
    // changes, and the mission manager when a mission starts).
    void OnVolumeChanged();

    // --- lifecycle
    void Load(platform::Fields& fields) override;
    // Takes the object's audio source and, on a gun, the gun and its own volumes; applies the
    // switches; listens for ON_VOLUME_CHANGED.
    void OnEnable() override;
    // Stops listening and gives the gun back its own volumes.
    void OnDisable() override;

    // --- settings and state
    bool isMusic = false;                                   // follows the music switch, else the sound switch
    platform::Ref<platform::AudioSource> _selfAudioSources; // the object's own audio source
    bool isAIPlayerGunScript = false;                       // the object is an enemy gun of the soldier kit
    float _bulletSoundVolumeEnter = 0;                      // the gun's own volumes, taken when enabled
    float _reloadVolumeEnter = 0;
    platform::Ref<platform::GunSoundVolumes> _gunScript; // the kit's gun on this object
    float _targetVolume = 1;                             // the source's volume while its switch is on

private:
    // registered for ON_VOLUME_CHANGED in OnEnable, removed in OnDisable
    void RegisterEvents();
    void UnregisterEvents();
    // The listener added and removed, made once: a pooled sound is enabled and disabled often.
    const Listener& VolumeListener();

    std::optional<Listener> volumeListener_;
};

} // namespace game
