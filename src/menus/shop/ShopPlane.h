#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/boot/GameLanguage.h"
#include "core/ui/UIBaseWindow.h"

namespace platform {
class Button;
class Image;
class Text;
class Toggle;
} // namespace platform

namespace game {

class RotateModel;
class WeaponItem;

// The weapon shop: one weapon at a time in shop order, as a turning 3D preview with its name,
// icon, category badge, description and price. The only thing for sale is the grenade record:
// each purchase costs its price in coins and adds its grenadeBeSoldNum_Money grenades.
class ShopPlane : public UIBaseWindow {
public:
    using WeaponRef = std::shared_ptr<WeaponItem>;

    // --- state
    std::int32_t currentIndex = 0;           // position of the shown weapon in the shop list
    WeaponRef _currentItem;                  // the shown weapon
    std::vector<WeaponRef> _weaponItemsList; // the inventory's records in shop order (weaponInShopIndex)

    // --- widgets, found by name on creation
    platform::Ref<platform::Button> _backBtn;               // "Button_Back"
    platform::Ref<platform::Button> _buyBtn;                // "Button_Buy"
    platform::Ref<platform::Button> _nextBtn;               // "Button_Next"
    platform::Ref<platform::Button> _upBtn;                 // "Button_Up"
    platform::Ref<platform::Image> _gunIcon;                // "Image_WeaponIcon"
    platform::Ref<platform::Text> _gunName;                 // "Text_GunName"
    platform::Ref<platform::Text> _gunPrice;                // "Text_Price"
    platform::Ref<platform::Image> _grenadeNumImg;          // "Image_Grenade"; its child text shows the count
    platform::Ref<platform::Image> _weaponTypeImg;          // "Image_WeaponType"
    platform::Ref<platform::Toggle> _weaponToggle;          // "ShopToggle1": the weapon page
    platform::Ref<platform::Toggle> _coinToggle;            // "ShopToggle2"
    platform::Ref<platform::GameObject> _weaponShopContent; // "WeaponShopContent"
    platform::Ref<platform::Text> _weaponDes;               // "Text_WeaponDes"
    platform::Ref<platform::Text> _costCoinAddNumTxt;       // "Text_CostCoinAddNum"
    platform::Ref<platform::GameObject> _topBannerTrans;    // "Top": shown in the game scene only
    platform::Ref<RotateModel> _modelRotateScript;          // on "RotateModel"

    // --- lifecycle
    void Awake() override; // finds the widgets, wires them, copies and orders the shop list

    // --- window hooks
    void OnWindowEnable() override;
    void OnWindwoDisable() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;

    // --- display
    // Shows the weapon at currentIndex; the menu and the result screen call it right after
    // pushing the window.
    void UpdateItemDisplay();
    void UpdateWeponDes();
    void ShopToggleOn(bool isOn);

    // --- buttons
    void OnClickBuyGunBtn();
    void OnClickBackBtn();
    void OnNextClicked();
    void OnPrevClicked();

    // Gives a weapon just bought to the player when a mission runs.
    void CheckIsInGameAddWeapon();
    static void ShowTips(const std::string& str);

    // --- rules
    // The positions a page turn leads to in a list of `count` (position 2 is never shown).
    static int NextIndex(int current, int count);
    static int PrevIndex(int current, int count);
    // The tip shown when the coins do not cover the price.
    static const char* NotEnoughMoneyTip(GameLanguage language);

private:
    void ShowParticles(bool isShow);
};

} // namespace game
