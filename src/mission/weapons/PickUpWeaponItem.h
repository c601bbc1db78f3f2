#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class AudioClip;
class AudioSource;
} // namespace platform

namespace game {

class WeaponItem;

// A weapon dropped where a soldier died (a pooled object, one template per weapon name). Each
// time it is taken from the pool it goes back on its own after 3 to 5 s; the player walking into
// it while not reloading fires "ON_PICK_UP_WEAPON_ITEM" (itself, the weapon's display name, its
// weaponIndex), which the mission manager answers by giving and wielding the weapon.
//
// Data: "targetWeaponItem" (weapon record path, "Data/AK47"), "audioSource" (object path),
// "pickUpClip" (clip path).
class PickUpWeaponItem : public platform::Component {
public:
    static constexpr float kMinLifetime = 3;
    static constexpr float kMaxLifetime = 5;

    std::shared_ptr<const WeaponItem> targetWeaponItem; // the weapon given
    platform::Ref<platform::AudioSource> audioSource;
    std::shared_ptr<const platform::AudioClip> pickUpClip;

    void Load(platform::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::InvokeId despawn_ = 0;
};

} // namespace game
