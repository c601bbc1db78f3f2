/*
 * Hosts the wheel and handles its prizes, in two calls per spin. LuckDraw locks the window and
 * calls RecieveDayReward to grant the prize; after the blinking the drawn slot calls it again to
 * show the prize, which unlocks the window. Closing the reward panel sets the wheel idling and
 * brings the music back. The wheel and its slots reach this window through `instance`, and the
 * window finds a drawn weapon through _currentLuckDraw.
 */
#include "menus/luckdraw/LuckDrawPlane.h"

#include "core/audio/AudioManager.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/inventory/WeaponManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIMainController.h"
#include "core/util/GameUtility.h"
#include "menus/luckdraw/LuckDraw.h"
#include "menus/luckdraw/LuckDrawItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace game {

void LuckDrawPlane::Load(platform::Fields& f) {
    f.Get("_selectedBtnColor", _selectedBtnColor);
    f.Get("_selectedTxtColor", _selectedTxtColor);
    f.GetResource("_luckDrawClip", _luckDrawClip);
    f.GetResource("_luckDrawSuccessClip", _luckDrawSuccessClip);
}

void LuckDrawPlane::Awake() {
    instance = this;
    _closeBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_Close");
    _luckDrawAudioSources = GameUtility::FindDeepChild<platform::AudioSource>(transform(), "Image_BG");
    _recieve.Find(transform());
    _commonLuckDrawBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_Common");
    _commonLuckDrawPlane = GameUtility::FindDeepChild<LuckDraw>(transform(), "CommonLuckDraw");
    EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { OnClickCloseBtn(); });
    EventTriggerListener::OnClickAddListener(_recieve._closeRecievedBtn.get(), [this] { OnClickCloseRecievedBtn(); });
    EventTriggerListener::OnClickAddListener(_commonLuckDrawBtn.get(), [this] { OnClickCommonLuckDrawBtn(); });
}

void LuckDrawPlane::OnEnable() { _recieve.Hide(); }

void LuckDrawPlane::OnDisable() {
    // The back key may close the window while the reward panel is up (the spin is over by then).
    if (AudioManager::instance) AudioManager::instance->JustMuteGamingMusic(false);
}

void LuckDrawPlane::OnDestroy() {
    // Cleared only if it still points here, so a window created later keeps its place when an
    // older one is destroyed.
    if (instance.get() == this) instance.reset();
}

void LuckDrawPlane::OnWindowEnable() { ShowLuckDraw(_commonLuckDrawPlane.get()); }

// Stopping at idle clears the spin phases, so this must not run during a spin: the highlight would
// never make its final stop and the reward panel would not open.
void LuckDrawPlane::ShowLuckDraw(LuckDraw* wheel) {
    if (!wheel) return;
    wheel->gameObject().SetActive(true);
    wheel->SetNormalRotateState();
    // Set before the tab check, since DrawnWeapon needs the current wheel even when there is no
    // tab button.
    _currentLuckDraw = wheel;
    if (!_commonLuckDrawBtn) return;
    if (auto* image = _commonLuckDrawBtn->GetComponent<platform::Image>()) image->color = _selectedBtnColor;
    if (auto* caption = _commonLuckDrawBtn->gameObject().GetComponentInChildren<platform::Text>()) {
        caption->color = _selectedTxtColor;
        if (auto* outline = caption->GetComponent<platform::Outline>()) outline->effectColor = _selectedTxtColor;
    }
}

bool LuckDrawPlane::IsCanFreeLuckDrawToday() {
    // With 14 stored, the spin is free on the 15th; once that spin stores 15, it is used up for
    // the day.
    return ArchiveData::GetInstance().GetLastFreeLuckDrawDay() != GameUtility::GetNowTime().Day();
}

WeaponItem* LuckDrawPlane::DrawnWeapon() const {
    const LuckDrawItem* slot = _currentLuckDraw ? _currentLuckDraw->_currentluckDrawItem.get() : nullptr;
    return slot ? slot->_rewardWeaponItem.get() : nullptr;
}

// Both calls of a spin must pass the same giftType and rewardNum, as the second one only displays
// what the first one granted.
void LuckDrawPlane::RecieveDayReward(SignInGiftType giftType, int rewardNum, bool isShowRecievePlane) {
    ArchiveData& save = ArchiveData::GetInstance();
    WeaponItem* weapon = giftType == SignInGiftType::Gun ? DrawnWeapon() : nullptr;
    if (!isShowRecievePlane) {
        switch (giftType) {
        case SignInGiftType::Coin:
            // Taken before the payout, so the panel can count up from it. With 500 coins and a
            // prize of 100, 500 is kept here and later sent with OnMoneyNumChanged. The negative
            // amount makes the spending call pay in.
            _oldMoney = save.GetPlayerMoney();
            save.UseMoney(-rewardNum, false); // the counter catches up when the panel shows
            break;
        case SignInGiftType::Grenade:
            save.SetGrenadeNum(save.GetGrenadeNum() + rewardNum);
            break;
        case SignInGiftType::Gun:
            if (weapon) {
                // The record is shared with the slot, so this also takes the slot out of later
                // draws through IsExcludedFromDraw.
                weapon->owned = true;
                if (WeaponManager* manager = WeaponManager::Instance.get()) manager->Save2File(true);
            }
            break;
        case SignInGiftType::MedicalBag:
            break;
        }
        return;
    }
    switch (giftType) {
    case SignInGiftType::Coin:
        ShowRecievedPlane(giftType, rewardNum, "");
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnMoneyNumChanged,
                                                                              _oldMoney);
        break;
    case SignInGiftType::Grenade:
        ShowRecievedPlane(giftType, rewardNum, "");
        UpdateItemDisplay("Grenade");
        break;
    case SignInGiftType::Gun:
        if (weapon) {
            ShowRecievedPlane(giftType, 0, weapon->TypeName());
            UpdateItemDisplay(weapon->TypeName());
        }
        break;
    case SignInGiftType::MedicalBag:
        break;
    }
}

void LuckDrawPlane::ShowRecievedPlane(SignInGiftType giftType, int num, const std::string& name) {
    // The window unlocks when the panel appears, not when it is closed, so it can be left with the
    // panel still up; OnDisable then restores the music.
    _isCanChangeOrClosedLuckDrawPlane = true;
    _recieve.Show(giftType, num, name);
}

void LuckDrawPlane::PlayLuckDrawAudioSources(bool isSuccess) {
    if (!_luckDrawAudioSources) return; // its volume follows the sound switch
    const auto& clip = isSuccess ? _luckDrawSuccessClip : _luckDrawClip;
    if (clip) _luckDrawAudioSources->PlayOneShot(clip);
}

void LuckDrawPlane::UpdateItemDisplay(const std::string& name) { _recieve.UpdateItemDisplay(name); }

void LuckDrawPlane::OnClickCloseBtn() {
    if (!_isCanChangeOrClosedLuckDrawPlane) return;
    if (UIMainController* menu = UIMainController::GetInstance()) menu->HttpPop();
}

void LuckDrawPlane::OnClickCloseRecievedBtn() {
    // While the panel declines to close, nothing else changes: the highlight rests on the prize
    // and the music stays muted.
    if (!_recieve.Close()) return;
    if (_currentLuckDraw) _currentLuckDraw->SetNormalRotateState();
    if (AudioManager::instance) AudioManager::instance->JustMuteGamingMusic(false);
}

void LuckDrawPlane::OnClickCommonLuckDrawBtn() {
    // Ignored while the window is locked, because ShowLuckDraw would cut the running spin short.
    if (_isCanChangeOrClosedLuckDrawPlane) ShowLuckDraw(_commonLuckDrawPlane.get());
}

} // namespace game
