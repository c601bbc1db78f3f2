#include "mission/ShootEffectScript.h"

#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace game {

void ShootEffectScript::Load(platform::Fields& f) {
    f.Get("hitParticleDuration", hitParticleDuration);
    if (!(hitParticleDuration >= 0)) f.Fail("hitParticleDuration", "must be 0 or more");
}

void ShootEffectScript::DesSpawn(float seconds) {
    if (seconds == 0) seconds = hitParticleDuration;
    hitParticleDuration = seconds;
    StartCoroutine(DespawnAfter(seconds));
}

platform::Routine ShootEffectScript::DespawnAfter(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    if (GameManager* manager = GameManager::Instance.get()) {
        manager->DespawnToPool(&gameObject());
    } else {
        engine().Destroy(&gameObject());
    }
}

} // namespace game
