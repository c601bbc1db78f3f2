#include "mission/C4Explosion.h"

#include <vector>

#include "core/audio/AudioManager.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
} // namespace

void C4Explosion::Load(platform::Fields& f) {
    ExplosionSequence::Load(f);
    f.GetAtLeast("c4StayTime", c4StayTime, 0);
}

void C4Explosion::Awake() {
    ExplosionSequence::Awake();
    m_Audio = GetComponent<platform::AudioSource>();
}

void C4Explosion::OnEnable() {
    StartCoroutine(ExplodeAfter(c4StayTime));
    Bus().AddEventListener(EventStringEnum::OnGameStateChanged, this, &C4Explosion::OnGameStateChanged);
}

void C4Explosion::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnGameStateChanged, this, &C4Explosion::OnGameStateChanged);
}

platform::Routine C4Explosion::ExplodeAfter(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    Explode();
}

void C4Explosion::Explode() {
    if (m_HaveExploded) return;
    SilenceLoop();
    DoExplode();
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(SoundType::Explosion_One_Shot);
    std::vector<platform::GameObject*> markers;
    for (platform::Transform* child : transform().children()) {
        if (child->gameObject().name() == kMinimapMarkerName) markers.push_back(&child->gameObject());
    }
    for (platform::GameObject* marker : markers) engine().Destroy(marker);
    engine().Destroy(&gameObject());
}

void C4Explosion::OnGameStateChanged(GameState state) {
    if (state != GameState::GameEnd) return;
    StopAllCoroutines();
    SilenceLoop();
}

void C4Explosion::SilenceLoop() {
    platform::AudioSource* audio = m_Audio.get();
    if (!audio) return;
    audio->SetLoop(false);
    audio->Stop();
    audio->SetClip(nullptr);
}

void C4Explosion::DamagePlayer(platform::GameObject& playerRoot) {
    HurtPlayer(playerRoot, kPlayerDamage);
    ShakePlayerCamera(playerRoot, kPlayerShake);
}

} // namespace game
