#include "mission/BombExplosion.h"

#include "core/audio/AudioManager.h"
#include "platform/engine/Engine.h"

namespace game {

void BombExplosion::DoBoom() {
    if (m_HaveExploded) return;
    DoExplode();
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(SoundType::Explosion_One_Shot);
    engine().Destroy(&gameObject());
}

void BombExplosion::DamagePlayer(platform::GameObject& playerRoot) {
    ShakePlayerCamera(playerRoot, kPlayerShake);
    HurtPlayer(playerRoot, kPlayerDamage);
}

} // namespace game
