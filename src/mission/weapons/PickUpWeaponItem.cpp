#include "mission/weapons/PickUpWeaponItem.h"

#include <string>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/inventory/WeaponItem.h"
#include "mission/GameManager.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"

namespace game {

void PickUpWeaponItem::Load(platform::Fields& f) {
    f.GetResource("targetWeaponItem", targetWeaponItem);
    f.Get("audioSource", audioSource);
    f.GetResource("pickUpClip", pickUpClip);
}

void PickUpWeaponItem::OnEnable() {
    const float lifetime = engine().random().Range(kMinLifetime, kMaxLifetime);
    despawn_ = Invoke(
        [this] {
            despawn_ = 0;
            if (GameManager* manager = GameManager::Instance.get()) manager->DespawnToPool(&gameObject());
        },
        lifetime);
}

void PickUpWeaponItem::OnDisable() {
    // Back in the pool: the next use schedules its own return.
    if (despawn_ != 0) CancelInvoke(despawn_);
    despawn_ = 0;
}

void PickUpWeaponItem::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (const GameManager* manager = GameManager::Instance.get(); manager && manager->IsPlayerReloadWeapon()) return;
    if (!targetWeaponItem) return;
    if (audioSource && pickUpClip) audioSource->PlayOneShot(pickUpClip);
    platform::GameObject* self = &gameObject();
    const std::string name = WeaponHandleControl::DisplayName(*targetWeaponItem);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent<platform::GameObject*, std::string, int>(
        EventStringEnum::OnPickUpWeaponItem, self, name, targetWeaponItem->weaponIndex);
}

} // namespace game
