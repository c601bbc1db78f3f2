#include "mission/weapons/WeaponChooseItemInGame.h"

#include "core/inventory/WeaponItem.h"
#include "core/inventory/WeaponManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/util/GameUtility.h"
#include "mission/weapons/WeaponChooseInGame.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace game {

void WeaponChooseItemInGame::Load(platform::Fields& f) { f.Get("_unOwnedColor", _unOwnedColor); }

void WeaponChooseItemInGame::Awake() { FindWidgets(); }

void WeaponChooseItemInGame::FindWidgets() {
    if (found_) return;
    found_ = true;
    _weaponIconImg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_Weapon");
    _weaponNameTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_WeaponName");
    _equipBtn = GetComponent<platform::Button>();
    EventTriggerListener::OnClickAddListener(_equipBtn.get(), [this] { OnClickEquip(); });
}

void WeaponChooseItemInGame::InitInfo(std::shared_ptr<WeaponItem> item) {
    FindWidgets();
    _currentItem = std::move(item);
    if (!_currentItem) return;
    const WeaponItem& weapon = *_currentItem;
    const std::string& name = WeaponHandleControl::DisplayName(weapon);
    _isOwnedWeapon = weapon.isGrenade ? ArchiveData::GetInstance().GetGrenadeNum() > 0 : weapon.owned;
    if (const WeaponManager* manager = WeaponManager::Instance.get(); manager && name == manager->TryWeaponName()) {
        _isOwnedWeapon = true; // lent for this mission
    }

    const platform::Color color = _isOwnedWeapon ? platform::Color::white() : _unOwnedColor;
    if (platform::Image* icon = _weaponIconImg.get()) {
        icon->sprite = weapon.WhiteGunSprite(engine().resources());
        icon->color = color;
    }
    if (platform::Text* label = _weaponNameTxt.get()) {
        label->text = name;
        label->color = color;
        if (auto* shadow = label->GetComponent<platform::Shadow>()) {
            shadow->effectColor = {color.r, color.g, color.b, shadow->effectColor.a};
        }
    }
}

void WeaponChooseItemInGame::OnClickEquip() {
    if (!_isOwnedWeapon || !_currentItem) return;
    const std::string name = WeaponHandleControl::DisplayName(*_currentItem);
    if (WeaponHandleControl* control = WeaponHandleControl::Instance.get()) control->SetWeaponByName(name);
    // The grenade is never the weapon the next mission starts with.
    if (!_currentItem->isGrenade && _currentItem->owned) ArchiveData::GetInstance().SetPlayerLastUsedWeaponName(name);
    if (WeaponChooseInGame* panel = WeaponChooseInGame::instance.get()) panel->HideChoosePlane();
}

} // namespace game
