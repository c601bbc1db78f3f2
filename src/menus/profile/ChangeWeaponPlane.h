#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"

namespace platform {
class Button;
class GridLayoutGroup;
} // namespace platform

namespace game {

class WeaponItem;
class WeaponItem_Profile;

// The profile's weapons panel: one cell per weapon of the inventory, made once and kept. It is
// opened from the info panel's weapons button and closed by its own back button.
//
// Data: { "type": "ChangeWeaponPlane", "_weaponItemPrefab": path of the cell template }
class ChangeWeaponPlane : public platform::Component {
public:
    platform::Ref<platform::GridLayoutGroup> _weaponContent;               // "GridLayoutGroup_WeaponContent"
    platform::Ref<WeaponItem_Profile> _weaponItemPrefab;                   // cell template
    platform::Ref<platform::Button> _backBtn;                              // "Button_Back"
    std::vector<std::shared_ptr<WeaponItem>> _weaponList;                  // the inventory's records
    std::vector<platform::Ref<WeaponItem_Profile>> _profileWeaponItemList; // cells made so far

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;

    void UpdateWeaponListInfos();
    // Makes the cells still missing for the weapons; never removes any.
    void CreateWeaponItem_Profile();
    void OnClickBackBtn();
};

} // namespace game
