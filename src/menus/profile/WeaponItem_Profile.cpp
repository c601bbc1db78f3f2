/*
 * Fills one weapon cell from a weapon record. Awake finds the widgets and keeps their starting
 * colours as the owned look, Load supplies the unowned colours, and InitInfo then picks between
 * the two sets, so Awake has to run before the first InitInfo.
 */
#include "menus/profile/WeaponItem_Profile.h"

#include "core/inventory/WeaponItem.h"
#include "core/util/GameUtility.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace game {

void WeaponItem_Profile::Load(platform::Fields& f) {
    f.Get("_unOwnedColor_WeaponBg", _unOwnedColor_WeaponBg);
    f.Get("_unOwnedColor_WeaponName", _unOwnedColor_WeaponName);
}

void WeaponItem_Profile::Awake() {
    _weaponIconImg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_Weapon");
    _weaponNameTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_WeaponName");
    _weaponBgImg = GetComponent<platform::Image>();
    // Read before InitInfo paints over it; taken any later, an unowned grey could be kept as the
    // owned colour.
    if (_weaponBgImg) _ownedColor_WeaponBg = _weaponBgImg->color;
    if (_weaponNameTxt) _ownedColor_WeaponName = _weaponNameTxt->color;
}

void WeaponItem_Profile::InitInfo(std::shared_ptr<WeaponItem> item) {
    _currentItem = std::move(item);
    // A null item leaves the cell looking as it did, with only _currentItem emptied.
    if (!_currentItem) return;
    _isOwnedWeapon = _currentItem->owned;
    if (platform::Image* icon = _weaponIconImg.get()) icon->sprite = _currentItem->WhiteGunSprite(engine().resources());
    if (platform::Image* bg = _weaponBgImg.get())
        bg->color = _isOwnedWeapon ? _ownedColor_WeaponBg : _unOwnedColor_WeaponBg;
    if (platform::Text* name = _weaponNameTxt.get()) {
        const platform::Color color = _isOwnedWeapon ? _ownedColor_WeaponName : _unOwnedColor_WeaponName;
        name->text = _currentItem->TypeName(); // a weapon is named by its kit item everywhere
        name->color = color;
        // The shadow is optional and follows the text, so both change together.
        if (auto* shadow = name->GetComponent<platform::Shadow>()) shadow->effectColor = color;
    }
}

} // namespace game
