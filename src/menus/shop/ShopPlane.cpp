/*
 * Runs the shop window: pages through the inventory's weapons in shop order, shows the chosen one
 * and takes coins for it. Awake finds the widgets and fills the list once. From then on
 * currentIndex picks a record, UpdateItemDisplay makes it _currentItem, and the buy button acts on
 * _currentItem, not on the index, so page turns and purchases end with UpdateItemDisplay. The list
 * holds shared pointers, so a purchase marks the inventory's own record. The menu and the game
 * scene are told apart by whether UIMainController has an instance.
 */
#include "menus/shop/ShopPlane.h"

#include <algorithm>

#include "ads/AdCoordinator.h"
#include "core/boot/LoadingOnces.h"
#include "core/config/GameConst.h"
#include "core/config/LanguageText.h"
#include "core/inventory/WeaponItem.h"
#include "core/inventory/WeaponManager.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIMainController.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "menus/shop/RotateModel.h"
#include "menus/shop/ShopPlayerWeapons.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace game {
void ShopPlane::Awake() {
    platform::Transform& root = transform();
    _backBtn = FindChild<platform::Button>(root, "Button_Back");
    _buyBtn = FindChild<platform::Button>(root, "Button_Buy");
    _nextBtn = FindChild<platform::Button>(root, "Button_Next");
    _upBtn = FindChild<platform::Button>(root, "Button_Up");
    _gunIcon = FindChild<platform::Image>(root, "Image_WeaponIcon");
    _gunName = FindChild<platform::Text>(root, "Text_GunName");
    _gunPrice = FindChild<platform::Text>(root, "Text_Price");
    _grenadeNumImg = FindChild<platform::Image>(root, "Image_Grenade");
    _weaponTypeImg = FindChild<platform::Image>(root, "Image_WeaponType");
    _weaponToggle = FindChild<platform::Toggle>(root, "ShopToggle1");
    _coinToggle = FindChild<platform::Toggle>(root, "ShopToggle2");
    if (platform::Transform* t = GameUtility::FindDeepChild(root, "WeaponShopContent"))
        _weaponShopContent = &t->gameObject();
    _weaponDes = FindChild<platform::Text>(root, "Text_WeaponDes");
    _costCoinAddNumTxt = FindChild<platform::Text>(root, "Text_CostCoinAddNum");
    if (platform::Transform* t = GameUtility::FindDeepChild(root, "Top")) _topBannerTrans = &t->gameObject();
    _modelRotateScript = FindChild<RotateModel>(root, "RotateModel");

    EventTriggerListener::OnClickAddListener(_backBtn.get(), [this] { OnClickBackBtn(); });
    EventTriggerListener::OnClickAddListener(_buyBtn.get(), [this] { OnClickBuyGunBtn(); });
    EventTriggerListener::OnClickAddListener(_nextBtn.get(), [this] { OnNextClicked(); });
    EventTriggerListener::OnClickAddListener(_upBtn.get(), [this] { OnPrevClicked(); });
    // Both toggles share one handler, which reads _weaponToggle itself, so it does not matter
    // which of them fired or with what value.
    EventTriggerListener::OnToggleValueChangedListener(_weaponToggle.get(), [this](bool on) { ShopToggleOn(on); });
    EventTriggerListener::OnToggleValueChangedListener(_coinToggle.get(), [this](bool on) { ShopToggleOn(on); });

    // Copies the list, so sorting it leaves the inventory's order alone. Without an inventory the
    // list stays empty and UpdateItemDisplay returns at once.
    if (const WeaponManager* inventory = WeaponManager::Instance.get()) _weaponItemsList = inventory->weapons;
    std::stable_sort(_weaponItemsList.begin(), _weaponItemsList.end(), [](const WeaponRef& a, const WeaponRef& b) {
        return a->weaponInShopIndex < b->weaponInShopIndex;
    });
}

// --- window hooks

void ShopPlane::OnWindowEnable() {
    const bool inGame = UIMainController::GetInstance() == nullptr;
    if (_topBannerTrans) _topBannerTrans->SetActive(inGame);
    if (WeaponManager* inventory = WeaponManager::Instance.get()) inventory->CheckIsUnlockAllWeapon();
    ShopToggleOn(true);
    // Whoever opened the window (the menu, the coin counter, the result screen), it shows a weapon.
    UpdateItemDisplay();
    ShowParticles(true);
}

void ShopPlane::OnWindwoDisable() { ShowParticles(false); }
void ShopPlane::OnWindowEnter() { ShowParticles(true); }
void ShopPlane::OnWindowExit() { ShowParticles(false); }

void ShopPlane::ShowParticles(bool isShow) {
    if (UIMainController* menu = UIMainController::GetInstance()) menu->CameraShowUIParticle(isShow);
}

// --- display

void ShopPlane::UpdateItemDisplay() {
    // An index outside the list, such as 0 in an empty one, leaves the earlier display and
    // _currentItem as they were.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(_weaponItemsList.size())) return;
    _currentItem = _weaponItemsList[static_cast<size_t>(currentIndex)];
    const WeaponItem& item = *_currentItem;
    if (_modelRotateScript) _modelRotateScript->SetTargetTransform(item.TypeName());

    UpdateWeponDes();
    if (_gunName) _gunName->text = item.TypeName();
    if (_gunIcon) _gunIcon->sprite = item.WhiteGunSprite(engine().resources());
    if (_weaponTypeImg) _weaponTypeImg->sprite = ResourceManager::GetInstance().GetShopTypeSprite(item.weaponType);
    if (!item.isGun) return; // price and buy controls keep what they showed

    const bool isGrenade = item.isGrenade;
    // Grenades can be bought again and again, so ownership hides the button for other guns only.
    SetShown(_buyBtn.get(), isGrenade || !item.owned);
    if (_gunPrice) _gunPrice->text = std::to_string(item.price);
    SetShown(_costCoinAddNumTxt.get(), isGrenade);
    SetShown(_grenadeNumImg.get(), isGrenade);
    if (_grenadeNumImg) {
        if (auto* count = _grenadeNumImg->gameObject().GetComponentInChildren<platform::Text>(true))
            count->text = "X" + std::to_string(ArchiveData::GetInstance().GetGrenadeNum());
    }
    if (_costCoinAddNumTxt) _costCoinAddNumTxt->text = "+ " + std::to_string(item.grenadeBeSoldNum_Money);
}

void ShopPlane::UpdateWeponDes() {
    if (!_weaponDes) return;
    // Cleared first, so a weapon with no entry in the table shows no text instead of the previous
    // weapon's.
    _weaponDes->text.clear();
    if (!_currentItem) return;
    const auto& descriptions = GameConst::GetInstance().WeaponMessageDeci();
    if (auto it = descriptions.find(_currentItem->TypeName()); it != descriptions.end())
        _weaponDes->text = LanguageText(it->second, LoadingOnces::DisplayLanguage());
}

void ShopPlane::ShopToggleOn(bool) {
    if (_weaponShopContent) _weaponShopContent->SetActive(_weaponToggle && _weaponToggle->isOn());
}

// --- paging

int ShopPlane::NextIndex(int current, int count) {
    // Wraps at the end and steps over position 2. With count 6, going on from 5 gives 6 and wraps
    // to 0, from 1 gives 2 and becomes 3, from 3 gives 4.
    const int p = current + 1;
    if (p >= count) return 0;
    return p == 2 ? 3 : p;
}

// Mirror of NextIndex: with count 6, going back from 0 gives -1 and wraps to 5, and from 3 gives 2
// and becomes 1.
int ShopPlane::PrevIndex(int current, int count) {
    int p = current - 1;
    if (p < 0) p = count - 1;
    return p == 2 ? 1 : p;
}

void ShopPlane::OnNextClicked() {
    currentIndex = NextIndex(currentIndex, static_cast<int>(_weaponItemsList.size()));
    UpdateItemDisplay();
}

void ShopPlane::OnPrevClicked() {
    currentIndex = PrevIndex(currentIndex, static_cast<int>(_weaponItemsList.size()));
    UpdateItemDisplay();
}

// --- purchase

const char* ShopPlane::NotEnoughMoneyTip(GameLanguage language) {
    switch (language) {
    case GameLanguage::ChineseSimplified:
        return "金币不足";
    case GameLanguage::ChineseTraditional:
        return "金幣不足";
    case GameLanguage::Japanese:
        return "金貨がない";
    case GameLanguage::Portuguese:
        return "Dinheiro insuficiente!!";
    default:
        return "Not enough money!!";
    }
}

void ShopPlane::OnClickBuyGunBtn() {
    if (!_currentItem) return;
    WeaponItem& item = *_currentItem;
    const bool isGrenade = item.isGrenade;
    // A grenade purchase also sets owned below, so without the exception for grenades the second
    // purchase would stop here.
    if (item.owned && !isGrenade) return;
    ArchiveData& archive = ArchiveData::GetInstance();
    // Coins equal to the price are enough: 500 coins buy an item at 500, while 499 bring the tip
    // and change nothing.
    if (archive.GetPlayerMoney() < item.price) {
        ShowTips(NotEnoughMoneyTip(LoadingOnces::DisplayLanguage()));
        return;
    }
    // Adds to the count held: 3 grenades and a pack of 5 give 8.
    if (isGrenade) archive.SetGrenadeNum(archive.GetGrenadeNum() + item.grenadeBeSoldNum_Money);
    archive.UseMoney(item.price, true);
    CheckIsInGameAddWeapon();
    item.owned = true;
    if (WeaponManager* inventory = WeaponManager::Instance.get()) inventory->Save2File(true);
    UpdateItemDisplay();
}

void ShopPlane::CheckIsInGameAddWeapon() {
    ShopPlayerWeapons* player = ShopPlayerWeapons::current;
    // Outside a running mission nothing is handed out: both a registered weapon controller and a
    // GameManager object are needed.
    if (!_currentItem || !player || !engine().Find("GameManager")) return;
    WeaponItem& item = *_currentItem;
    player->UpdateWeaponItemState(item);
    // Counted after the weapon is handed over, so rounds that came with it are included. With
    // bulletNum 30, 5 in reserve and 10 loaded, 15 are missing and get added; 0 or less adds none.
    const int missing = item.bulletNum - player->GetWeaponItemAmmoCount() - player->GetCurrentWeaponItemAmmoClipCount();
    if (missing >= 1) player->AddWeaponUnits(&item, missing);
}

void ShopPlane::ShowTips(const std::string& str) { GameUtility::CreateDoMoveTips(str); }

void ShopPlane::OnClickBackBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) {
        menu->Pop();
        return;
    }
    // Reached only without a menu controller. Time returns to normal speed before the window is
    // popped, and the banner is asked for last.
    engine().time().timeScale = 1;
    if (UIGameController* game = UIGameController::GetInstance()) game->Pop();
    if (AdCoordinator* ads = AdCoordinator::GetInstance()) ads->ShowBanner_Banner();
}

} // namespace game
