/*
 * Shows the inventory's weapons in a grid of cells that are reused between openings. Enabling the
 * panel drives everything: it takes the weapon list, adds the missing cells and hands each weapon
 * to the cell at the same position. The back button brings the profile's info panel back and hides
 * this one.
 */
#include "menus/profile/ChangeWeaponPlane.h"

#include "core/inventory/WeaponManager.h"
#include "core/ui/EventTriggerListener.h"
#include "core/util/GameUtility.h"
#include "menus/profile/CellCopy.h"
#include "menus/profile/SelfProfile.h"
#include "menus/profile/WeaponItem_Profile.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"

namespace game {

void ChangeWeaponPlane::Load(platform::Fields& f) { f.Get("_weaponItemPrefab", _weaponItemPrefab); }

void ChangeWeaponPlane::Awake() {
    _weaponContent =
        GameUtility::FindDeepChild<platform::GridLayoutGroup>(transform(), "GridLayoutGroup_WeaponContent");
    _backBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_Back");
    EventTriggerListener::OnClickAddListener(_backBtn.get(), [this] { OnClickBackBtn(); });
}

// The list is taken anew on each enable, so weapons added since the last opening appear. Without
// an inventory the previous list stays in use.
void ChangeWeaponPlane::OnEnable() {
    if (WeaponManager* inventory = WeaponManager::Instance.get()) _weaponList = inventory->weapons;
    UpdateWeaponListInfos();
}

// Cells must exist before they are filled, and the loop stops at the shorter list in case some
// could not be made.
void ChangeWeaponPlane::UpdateWeaponListInfos() {
    CreateWeaponItem_Profile();
    for (size_t i = 0; i < _weaponList.size() && i < _profileWeaponItemList.size(); ++i) {
        WeaponItem_Profile* cell = _profileWeaponItemList[i].get();
        if (!cell) continue;
        cell->gameObject().SetActive(true);
        cell->InitInfo(_weaponList[i]);
    }
}

// Only the difference is made: 3 cells and 5 weapons give two copies, numbered 4 and 5.
void ChangeWeaponPlane::CreateWeaponItem_Profile() {
    WeaponItem_Profile* prefab = _weaponItemPrefab.get();
    platform::GridLayoutGroup* grid = _weaponContent.get();
    if (!prefab || !grid) return;
    while (_profileWeaponItemList.size() < _weaponList.size()) {
        platform::GameObject* copy = CopyCell(engine(), prefab->gameObject(), grid->transform(),
                                              "WeaponItem_Profile" + std::to_string(_profileWeaponItemList.size() + 1));
        if (!copy) return;
        _profileWeaponItemList.emplace_back(copy->GetComponent<WeaponItem_Profile>());
    }
}

void ChangeWeaponPlane::OnClickBackBtn() {
    if (SelfProfile* profile = SelfProfile::instance.get()) profile->ShowSelfInfoPlane();
    gameObject().SetActive(false);
}

} // namespace game
