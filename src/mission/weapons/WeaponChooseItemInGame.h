#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class Image;
class Text;
} // namespace platform

namespace game {

class WeaponItem;

// One weapon in the in-game weapon choice. A usable view (an owned weapon, the grenade while any
// is stored, or this mission's trial weapon) is drawn in white and wields its weapon when
// tapped; the others are drawn in the unusable colour and ignore taps.
//
// Data: "_unOwnedColor" (colour of unusable weapons).
class WeaponChooseItemInGame : public platform::Component {
public:
    platform::Ref<platform::Image> _weaponIconImg; // "Image_Weapon"
    platform::Ref<platform::Text> _weaponNameTxt;  // "Text_WeaponName"
    platform::Ref<platform::Button> _equipBtn;     // the view's button
    platform::Color _unOwnedColor{0.45f, 0.45f, 0.45f, 1};
    bool _isOwnedWeapon = false;              // usable now
    std::shared_ptr<WeaponItem> _currentItem; // the weapon shown

    void InitInfo(std::shared_ptr<WeaponItem> item);
    void OnClickEquip();

    void Load(platform::Fields& fields) override;
    void Awake() override;

private:
    void FindWidgets();
    bool found_ = false;
};

} // namespace game
