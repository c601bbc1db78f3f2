#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class Image;
class Text;
} // namespace platform

namespace game {

class WeaponItem;

// The result screen's offer of a weapon for the next mission, granted by a rewarded video.
// Children: "Image_WeaponIcon", "Text_WeaponName", "Text_Congratulations", "Text_GrenadeNum",
// "Button_WatchAds".
class TryWeaponPlane : public platform::Component {
public:
    // Grenades granted with the grenade as the trial weapon.
    static constexpr int kGrenadeGift = 5;

    platform::Ref<platform::Image> _weaponIcon;
    platform::Ref<platform::Text> _weaponName;
    platform::Ref<platform::Text> _congratulations;
    platform::Ref<platform::Text> _grenadeNumTxt;
    platform::Ref<platform::Button> _watchAdsBtn;
    std::shared_ptr<WeaponItem> _weaponItem; // the weapon on offer
    bool _isTryWeapon = false;               // granted on this screen

    void Awake() override;

    // Shows `weapon` as already granted (`isNoUseWeapon`) or on offer behind the watch button.
    void SetTryWeaponIndex(std::shared_ptr<WeaponItem> weapon, bool isNoUseWeapon);
    void OnClickWatchAds();

private:
    void FindWidgets();
    void OnTryWeaponVideoEnded(bool success);
};

} // namespace game
