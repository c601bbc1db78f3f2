#include "core/audio/EnvironmentSoundEffect.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace game {

void EnvironmentSoundEffect::Load(platform::Fields& f) {
    f.GetResources("_effectSoundClipList", _effectSoundClipList);
    f.GetAtLeast("minTime", minTime, 0);
    f.GetAtLeast("maxTime", maxTime, minTime, "minTime");
}

void EnvironmentSoundEffect::Start() {
    _audioSources = GetComponent<platform::AudioSource>();
    if (!_audioSources) {
        if (!_effectSoundClipList.empty()) {
            platform::Log::Error(gameObject().path() + ": EnvironmentSoundEffect has no AudioSource to play on");
        }
        return;
    }
    StartCoroutine(AmbientCycle());
}

platform::Routine EnvironmentSoundEffect::AmbientCycle() {
    platform::Random& random = engine().random();
    while (!_effectSoundClipList.empty()) {
        co_await platform::WaitForSeconds(random.Range(minTime, maxTime));
        if (_effectSoundClipList.empty()) break;
        const int pick = random.Range(0, static_cast<int>(_effectSoundClipList.size()));
        if (platform::AudioSource* source = _audioSources.get()) source->PlayOneShot(_effectSoundClipList[pick]);
    }
}

} // namespace game
