/*
 * Presents one trial weapon and grants it when a rewarded video is completed. Settlement hands in
 * the weapon through SetTryWeaponIndex, either as an offer with the watch button or as already
 * granted with the icon. A successful video stores the weapon's name in the save data and reports
 * back through Settlement's hadGotTryWeapon, which ends the polling that would otherwise hide this
 * panel.
 */
#include "menus/result/TryWeaponPlane.h"

#include <string>
#include <utility>

#include "ads/AdCoordinator.h"
#include "core/inventory/WeaponItem.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "menus/result/Settlement.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
constexpr const char* kGrenade = "Grenade";
constexpr float kCongratulationsFrom = 3;
constexpr float kCongratulationsTime = 0.7f;

} // namespace

void TryWeaponPlane::Awake() {
    FindWidgets();
    // Registered here and not in FindWidgets, which can run twice and would then add the click
    // handler twice.
    EventTriggerListener::OnClickAddListener(_watchAdsBtn.get(), [this] { OnClickWatchAds(); });
}

void TryWeaponPlane::FindWidgets() {
    platform::Transform& root = transform();
    _weaponIcon = GameUtility::FindDeepChild<platform::Image>(root, "Image_WeaponIcon");
    _weaponName = GameUtility::FindDeepChild<platform::Text>(root, "Text_WeaponName");
    _congratulations = GameUtility::FindDeepChild<platform::Text>(root, "Text_Congratulations");
    _grenadeNumTxt = GameUtility::FindDeepChild<platform::Text>(root, "Text_GrenadeNum");
    _watchAdsBtn = GameUtility::FindDeepChild<platform::Button>(root, "Button_WatchAds");
}

void TryWeaponPlane::SetTryWeaponIndex(std::shared_ptr<WeaponItem> weapon, bool isNoUseWeapon) {
    // The result screen may ask before this panel was first shown.
    if (!_watchAdsBtn && !_weaponIcon) FindWidgets();
    SetShown(_congratulations.get(), false);
    // A new weapon starts ungranted; a true value left over would make OnClickWatchAds refuse it.
    _isTryWeapon = false;
    _weaponItem = std::move(weapon);
    if (_weaponItem) {
        if (_weaponIcon) _weaponIcon->sprite = _weaponItem->WhiteGunSprite(engine().resources());
        if (_weaponName) _weaponName->text = _weaponItem->TypeName();
    }
    SetShown(_weaponIcon.get(), isNoUseWeapon);
    SetShown(_watchAdsBtn.get(), !isNoUseWeapon);
}

void TryWeaponPlane::OnClickWatchAds() {
    AdCoordinator* ads = AdCoordinator::GetInstance();
    // Once a weapon is granted, further clicks do nothing. A missing weapon is refused too, as the
    // video would then earn nothing.
    if (_isTryWeapon || !ads || !ads->IsRewardVideoLoaded() || !_weaponItem) return;
    ads->ShowRewardVideo([self = platform::Ref<TryWeaponPlane>(this)](bool success) {
        if (TryWeaponPlane* plane = self.get()) plane->OnTryWeaponVideoEnded(success);
    });
}

void TryWeaponPlane::OnTryWeaponVideoEnded(bool success) {
    if (!success || !_weaponItem) return;
    if (Settlement* result = Settlement::instance.get()) result->hadGotTryWeapon = true;
    // The next mission's start hands this weapon to the player and clears the key.
    ArchiveData& archive = ArchiveData::GetInstance();
    // Only the name is saved, and Settlement compares the same TypeName to recognise the weapon as
    // granted.
    archive.SetPlayerTryWeaponName(_weaponItem->TypeName());
    _isTryWeapon = true;
    SetShown(_watchAdsBtn.get(), false);
    SetShown(_weaponIcon.get(), true);
    SetShown(_grenadeNumTxt.get(), _weaponItem->TypeName() == kGrenade);
    // The gift is added to the saved stock: 2 grenades become 7.
    if (_weaponItem->name() == kGrenade) archive.SetGrenadeNum(archive.GetGrenadeNum() + kGrenadeGift);
    if (platform::Text* text = _congratulations.get()) {
        SetShown(text, true);
        platform::Transform& t = text->transform();
        // The tween runs from the current scale, so the large size has to be set first. The text
        // then shrinks from 3 to 1 in 0.7 seconds, and InOutBack swings a little past both ends.
        t.SetLocalScale({kCongratulationsFrom, kCongratulationsFrom, kCongratulationsFrom});
        platform::DOScale(t, 1.0f, kCongratulationsTime).SetEase(platform::Ease::InOutBack);
    }
}

} // namespace game
