#include "mission/ShootEffectScript.h"

#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace game {

void ShootEffectScript::Load(platform::Fields& f) { f.GetAtLeast("hitParticleDuration", hitParticleDuration, 0); }

void ShootEffectScript::DesSpawn(float seconds) {
    if (seconds == 0) seconds = hitParticleDuration;
    hitParticleDuration = seconds;
    // A delayed call, not a routine: returning deactivates the effect, which must not happen from
    // inside one of its own routines. It belongs to this use only.
    const unsigned use = ++uses_;
    Invoke([this, use] { ReturnToPool(use); }, seconds);
}

void ShootEffectScript::ReturnToPool(unsigned use) {
    if (use != uses_ || !gameObject().activeInHierarchy()) return;
    GameManager::DespawnOrDestroy(gameObject());
}

} // namespace game
