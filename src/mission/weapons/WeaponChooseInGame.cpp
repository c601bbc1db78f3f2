#include "mission/weapons/WeaponChooseInGame.h"

#include <algorithm>

#include "core/inventory/WeaponItem.h"
#include "core/inventory/WeaponManager.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/util/GameUtility.h"
#include "mission/weapons/WeaponChooseItemInGame.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/GridLayoutGroup.h"

namespace game {

void WeaponChooseInGame::Awake() {
    instance = this;
    _ownedWeaponContent = GameUtility::FindDeepChild<platform::GridLayoutGroup>(transform(), "GridLayOutGroup");
    _unownedWeaponContent =
        GameUtility::FindDeepChild<platform::GridLayoutGroup>(transform(), "GridLayOutGroup_Unowned");
}

void WeaponChooseInGame::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void WeaponChooseInGame::UpdateWeaponListInfos() {
    const WeaponManager* manager = WeaponManager::Instance.get();
    _weaponList = manager ? manager->weapons : std::vector<WeaponRef>{};
    if (!_weaponItemPrefab) _weaponItemPrefab = ResourceManager::GetInstance().GetWeaponChooseItem();
    _ownedWeaponItemList.clear();
    _unOwnedWeaponItemList.clear();

    const bool hasGrenades = ArchiveData::GetInstance().GetGrenadeNum() > 0;
    for (const WeaponRef& weapon : _weaponList) {
        if (!weapon) continue;
        const bool usable = weapon->isGrenade ? hasGrenades : weapon->owned;
        (usable ? _ownedWeaponItemList : _unOwnedWeaponItemList).push_back(weapon);
    }
    std::stable_sort(_unOwnedWeaponItemList.begin(), _unOwnedWeaponItemList.end(),
                     [](const WeaponRef& a, const WeaponRef& b) { return a->price > b->price; });

    MakeItemViews(_weaponList.size());
    std::size_t next = 0;
    auto assign = [&](const std::vector<WeaponRef>& section, platform::GridLayoutGroup* grid) {
        for (const WeaponRef& weapon : section) {
            while (next < _inGameWeaponItemList.size() && !_inGameWeaponItemList[next]) ++next; // destroyed views
            if (next >= _inGameWeaponItemList.size()) return;
            Place(*_inGameWeaponItemList[next++], grid, weapon);
        }
    };
    assign(_ownedWeaponItemList, _ownedWeaponContent.get());
    assign(_unOwnedWeaponItemList, _unownedWeaponContent.get());
    // Views left over from a longer list than this one stay out of sight.
    for (; next < _inGameWeaponItemList.size(); ++next) {
        if (WeaponChooseItemInGame* view = _inGameWeaponItemList[next].get()) view->gameObject().SetActive(false);
    }
}

void WeaponChooseInGame::MakeItemViews(std::size_t count) {
    if (!_inGameWeaponItemList.empty()) return; // made once, then reused
    if (!_weaponItemPrefab) {
        platform::Log::Error(gameObject().path() + ": WeaponChooseInGame: the item view template "
                                                   "Game/WeaponChooseItemInGame is missing");
        return;
    }
    platform::Transform* parent = _ownedWeaponContent ? &_ownedWeaponContent->transform() : &transform();
    for (std::size_t i = 0; i < count; ++i) {
        platform::GameObject* made = engine().Instantiate(*_weaponItemPrefab, parent);
        if (!made) return;
        auto* view = made->GetComponent<WeaponChooseItemInGame>();
        if (!view) {
            platform::Log::Error(_weaponItemPrefab->path() + ": the item view has no WeaponChooseItemInGame");
            engine().Destroy(made);
            return;
        }
        made->transform().SetLocalScale({1, 1, 1});
        made->transform().SetLocalPosition({0, 0, 0});
        made->transform().SetLocalRotation(platform::Quaternion::identity());
        _inGameWeaponItemList.emplace_back(view);
    }
}

void WeaponChooseInGame::Place(WeaponChooseItemInGame& view, platform::GridLayoutGroup* grid, const WeaponRef& weapon) {
    view.gameObject().SetActive(true);
    if (grid) view.transform().SetParent(&grid->transform(), false);
    view.transform().SetAsLastSibling(); // the grid lays its children out in this order
    view.InitInfo(weapon);
}

void WeaponChooseInGame::HideChoosePlane() { gameObject().SetActive(false); }

void WeaponChooseInGame::OnPointerClick(platform::PointerEventData& e) {
    const platform::GameObject* under = e.pointerCurrentRaycast.get();
    if (under && under->name() == gameObject().name()) HideChoosePlane();
}

} // namespace game
