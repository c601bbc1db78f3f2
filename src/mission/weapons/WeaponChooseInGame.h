#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Template.h"
#include "platform/ui/EventSystem.h"

namespace platform {
class GridLayoutGroup;
} // namespace platform

namespace game {

class WeaponChooseItemInGame;
class WeaponItem;

// The in-game weapon choice: the inventory's weapons in two grids, those usable now (owned, the
// grenade while any is stored) in inventory order and the others by price, highest first. A tap
// on a usable weapon wields it; a tap on the panel's own background hides it.
class WeaponChooseInGame : public platform::Component, public platform::IPointerClickHandler {
public:
    using WeaponRef = std::shared_ptr<WeaponItem>;

    static inline platform::Ref<WeaponChooseInGame> instance;

    platform::Ref<platform::GridLayoutGroup> _ownedWeaponContent;             // under "GridLayOutGroup"
    platform::Ref<platform::GridLayoutGroup> _unownedWeaponContent;           // under "GridLayOutGroup_Unowned"
    platform::TemplateRef _weaponItemPrefab;                                  // the item view template
    std::vector<WeaponRef> _weaponList;                                       // the inventory's weapons
    std::vector<platform::Ref<WeaponChooseItemInGame>> _inGameWeaponItemList; // views made so far
    std::vector<WeaponRef> _ownedWeaponItemList;                              // usable section of this refresh
    std::vector<WeaponRef> _unOwnedWeaponItemList;                            // the other section

    void UpdateWeaponListInfos();
    void HideChoosePlane();

    void OnPointerClick(platform::PointerEventData& e) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void MakeItemViews(std::size_t count);
    void Place(WeaponChooseItemInGame& view, platform::GridLayoutGroup* grid, const WeaponRef& weapon);
};

} // namespace game
