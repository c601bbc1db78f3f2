#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace platform {
namespace {
float Clamp01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; } // NaN reads as 0
} // namespace

// --- settings

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    Settle();
    if (playing_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    if (AudioBackend* b = BackendIfAny()) b->SetVolume(id_, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioBackend* b = BackendIfAny()) b->SetVolume(id_, EffectiveVolume());
}

void AudioSource::SetLoop(bool loop) {
    Settle();
    if (loop == loop_) return;
    // Leaving a loop: the current round plays to its end.
    if (playing_ && !loop && clip_ && clip_->length() > 0) {
        const double into = std::fmod(Elapsed(), static_cast<double>(clip_->length()));
        if (paused_) {
            pausedElapsed_ = into;
        } else {
            startedAt_ = engine().time().unscaledTime - into;
        }
    }
    loop_ = loop;
    if (AudioBackend* b = BackendIfAny()) b->SetLoop(id_, loop_);
}

// --- playing

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(gameObject().path() + ": AudioSource." + operation + " on an inactive or disabled source");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip_) {
        Log::Warning(gameObject().path() + ": AudioSource.Play with no clip");
        return;
    }
    Settle();
    if (playing_ && paused_) {
        UnPause();
        return;
    }
    AudioBackend& b = Backend();
    if (paused_) {
        paused_ = false; // only one-shots were held
        b.SetPaused(id_, false);
    }
    b.Play(id_, clip_, EffectiveVolume(), loop_);
    playing_ = true;
    startedAt_ = engine().time().unscaledTime;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    if (AudioBackend* b = BackendIfAny()) b->Stop(id_);
}

void AudioSource::Pause() {
    Settle();
    if (paused_) return;
    if (playing_) pausedElapsed_ = Elapsed();
    paused_ = true;
    Backend().SetPaused(id_, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (playing_) startedAt_ = engine().time().unscaledTime - pausedElapsed_;
    Backend().SetPaused(id_, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!clip) {
        Log::Error(gameObject().path() + ": AudioSource.PlayOneShot with no clip");
        return;
    }
    Backend().PlayOneShot(id_, clip, EffectiveVolume(), volumeScale >= 0 ? volumeScale : 0.0f);
}

double AudioSource::Elapsed() const {
    if (!playing_) return 0;
    return paused_ ? pausedElapsed_ : engine().time().unscaledTime - startedAt_;
}

bool AudioSource::Finished() const {
    return playing_ && !loop_ && (!clip_ || Elapsed() >= static_cast<double>(clip_->length()));
}

void AudioSource::Settle() {
    if (Finished()) playing_ = false;
}

bool AudioSource::isPlaying() const { return playing_ && !paused_ && !Finished(); }

float AudioSource::time() const {
    if (!playing_ || Finished()) return 0;
    const double elapsed = Elapsed();
    const double length = clip_->length();
    return static_cast<float>(loop_ && length > 0 ? std::fmod(elapsed, length) : elapsed);
}

// --- back end

AudioBackend& AudioSource::Backend() {
    Audio& audio = engine().Get<Audio>();
    if (id_ == 0) id_ = audio.NewSourceId();
    return audio.backend();
}

// Without creating the system: used where nothing new starts (and at shut-down).
AudioBackend* AudioSource::BackendIfAny() const {
    if (id_ == 0) return nullptr;
    Audio* audio = engine().Find<Audio>();
    return audio ? &audio->backend() : nullptr;
}

// --- lifecycle

void AudioSource::Load(Fields& f) {
    f.GetResource("clip", clip_);
    f.GetRange("volume", volume_, 0, 1);
    f.Get("mute", mute_);
    f.Get("loop", loop_);
    f.Get("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    if (id_ != 0) Stop();
}

void AudioSource::OnDestroy() {
    if (AudioBackend* b = BackendIfAny()) b->Release(id_);
}

} // namespace platform
