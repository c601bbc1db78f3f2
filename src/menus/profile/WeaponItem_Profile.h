#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {
class Image;
class Text;
} // namespace platform

namespace game {

class WeaponItem;

// One cell of the profile's weapons panel: the weapon's icon and name, in the owned colours
// (those the cell is made with) or the unowned ones of the data.
//
// Data: { "type": "WeaponItem_Profile", "_unOwnedColor_WeaponBg": colour, "_unOwnedColor_WeaponName": colour }
class WeaponItem_Profile : public platform::Component {
public:
    platform::Ref<platform::Image> _weaponIconImg; // "Image_Weapon"
    platform::Ref<platform::Text> _weaponNameTxt;  // "Text_WeaponName"
    platform::Ref<platform::Image> _weaponBgImg;   // the image on the cell itself
    platform::Color _unOwnedColor_WeaponBg{0.35f, 0.35f, 0.35f, 1};
    platform::Color _unOwnedColor_WeaponName{0.6f, 0.6f, 0.6f, 1};
    platform::Color _ownedColor_WeaponBg = platform::Color::white();   // taken from the cell on creation
    platform::Color _ownedColor_WeaponName = platform::Color::white(); // taken from the name on creation
    bool _isOwnedWeapon = false;
    std::shared_ptr<WeaponItem> _currentItem;

    void Load(platform::Fields& fields) override;
    void Awake() override;

    void InitInfo(std::shared_ptr<WeaponItem> item);
};

} // namespace game
