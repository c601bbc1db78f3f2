#include "mission/weapons/GrenadeNumDeal.h"

#include "core/audio/AudioManager.h"
#include "mission/weapons/WeaponHandleControl.h"

namespace game {

void GrenadeNumDeal::OnEnable() {
    if (WeaponHandleControl* control = WeaponHandleControl::Instance.get()) control->ReduceGrenadeNum();
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(SoundType::Sound_FireInTheHole);
}

} // namespace game
