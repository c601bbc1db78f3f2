#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/MusicType.h"
#include "core/audio/SoundType.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class AudioClip;
class AudioSource;
} // namespace platform

namespace game {

// The scene's two channels, background music and sound effects, with every clip of "Music/"
// looked up by name. Its object needs the children "AudioSource_Music" and "AudioSource_Sound",
// each with an audio source. The channels follow the player's music and sound switches
// ("IsMusicOn", "IsSoundOn") by volume: 1 when on, 0 when off.
class AudioManager : public platform::Component {
public:
    using Clip = std::shared_ptr<const platform::AudioClip>;

    // The manager created last; empty once it has been destroyed.
    static platform::Ref<AudioManager> instance;

    // --- switches
    // Applies "IsMusicOn" to the music channel / "IsSoundOn" to the effect channel.
    void MusicVolume();
    void SoundVolume();
    // The switches as last applied. Setting either, whatever the value, re-reads the store and
    // applies it (the settings store a switch first, then set this).
    bool isMusicVolumeOn() const { return _isMusicVolumeOn; }
    void SetIsMusicVolumeOn(bool ignored);
    bool isSoundVolumeOn() const { return _isSoundVolumeOn; }
    void SetIsSoundVolumeOn(bool ignored);

    // --- music
    // Plays the clip of `musicType` on the music channel, unmuted; does nothing when that clip
    // is already playing there (coming back to a menu does not restart its music).
    void PlayBackGroundMusic(MusicType musicType, bool loop);
    // Mutes and stops the music channel and clears its looping.
    void StopPlayGameingMusic();
    // Mutes or unmutes the music channel without stopping it.
    void JustMuteGamingMusic(bool isMute);

    // --- effects
    // Plays the clip of `soundType` once over whatever the effect channel plays. Nothing plays
    // while the sound switch is off, nor when the same clip was the last one played in the
    // current half-second period (the periods run on from the manager's first frame).
    void PlayEffect(SoundType soundType);

    // --- clips (a value without a clip logs an error and gives nullptr)
    Clip GetMusinAudioClip(MusicType musicType) const;
    Clip GetSoundAudioClip(SoundType soundType) const;

    // --- lifecycle
    void Awake() override;  // publishes the instance, loads the clips, finds the channels, applies the switches
    void Update() override; // the half-second periods of PlayEffect

    // --- state
    platform::Ref<platform::AudioSource> _musicAudioSource; // child "AudioSource_Music"
    platform::Ref<platform::AudioSource> _soundAudioSource; // child "AudioSource_Sound"
    std::map<std::string, Clip, std::less<>> allAudioClip;  // clips by name
    std::vector<Clip> clipList;                             // the loaded clips
    bool isLoad = true;                                     // clips still to be loaded
    float currentACTime = 0;                                // time since _currnetAC was last cleared
    Clip _currnetAC;                                        // effect clip played last in this period
    bool _isSoundVolumeOn = true;                           // the switches as last applied
    bool _isMusicVolumeOn = true;

private:
    void LoadClips();
    platform::Ref<platform::AudioSource> FindChannel(std::string_view childName) const;
    Clip ClipNamed(std::string_view name) const;
};

} // namespace game
