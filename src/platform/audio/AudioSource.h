#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/object/Component.h"

namespace platform {

class AudioClip;

// Plays clips from its object: one clip at a time on its own voice (Play, Pause, Stop) and any
// number of overlapping one-shots. Timing follows unscaled time: a clip that does not loop is
// playing until its length has passed. One-shots do not count as playing.
//
// Data fields: "clip" (resource path), "volume" (0 to 1), "mute", "loop", "playOnAwake".
class AudioSource : public Component {
public:
    // --- settings
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A different clip stops what the source plays.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume); // limited to 0..1
    // A muted source keeps playing, silently.
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake = true; // plays `clip` whenever the source becomes active and enabled

    // --- playing (an inactive or disabled source plays nothing and logs a warning)
    // Starts the clip from its beginning; resumes it when paused.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause (or Play) goes on from there.
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    bool isPlaying() const;
    // Seconds into the clip (within the current round when looping); 0 when not playing.
    float time() const;

    // --- lifecycle
    void Load(Fields& fields) override;
    void OnEnable() override;  // plays `clip` when playOnAwake
    void OnDisable() override; // stops
    void OnDestroy() override;

private:
    AudioBackend& Backend();
    AudioBackend* BackendIfAny() const;
    bool CanPlay(const char* operation) const;
    float EffectiveVolume() const { return mute_ ? 0 : volume_; }
    double Elapsed() const;
    bool Finished() const;
    // Forgets a clip that has come to its end.
    void Settle();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    AudioSourceId id_ = 0; // given on first use
    bool playing_ = false; // the clip was started, and neither stopped nor known to be over
    bool paused_ = false;
    double startedAt_ = 0;     // unscaled time the clip would have started at, pauses left out
    double pausedElapsed_ = 0; // seconds into the clip when paused
};

} // namespace platform
