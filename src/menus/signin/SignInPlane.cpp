#include "menus/signin/SignInPlane.h"

#include <algorithm>

#include "core/inventory/WeaponManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIMainController.h"
#include "core/util/GameUtility.h"
#include "menus/signin/SignInItem.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"

namespace game {

void SignInPlane::Awake() {
    instance = this;
    _closedBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_Close");
    if (platform::Transform* t = GameUtility::FindDeepChild(transform(), "SignInItemParent"))
        _signInItemParent = &t->gameObject();
    _recieve.Find(transform());
    if (_signInItemParent) {
        for (SignInItem* item : _signInItemParent->GetComponentsInChildren<SignInItem>(true))
            _signInItemsList.emplace_back(item);
    }
    std::stable_sort(_signInItemsList.begin(), _signInItemsList.end(),
                     [](const auto& a, const auto& b) { return a->rewardDay < b->rewardDay; });
    EventTriggerListener::OnClickAddListener(_closedBtn.get(), [this] { OnClickCloseBtn(); });
    EventTriggerListener::OnClickAddListener(_recieve._closeRecievedBtn.get(), [this] { OnClickCloseRecievedBtn(); });
}

void SignInPlane::OnEnable() {
    _recieve.Hide();
    Invoke([this] { UpdateSignInDay(); }, kUpdateDelaySeconds);
}

void SignInPlane::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

bool SignInPlane::IsSameDay(int timeStamp, DateTime today) {
    if (timeStamp <= 0) return false;
    const DateTime stamp = GameUtility::TimeStampToDateTime(timeStamp);
    return stamp.Day() == today.Day() && stamp.Month() == today.Month();
}

void SignInPlane::UpdateSignInDay() {
    ArchiveData& save = ArchiveData::GetInstance();
    int n = save.GetSignInDay();
    const bool sameDay = IsSameDay(save.GetLastSignInTimeStamp(), GameUtility::GetNowTime());
    if (n >= 8 && !sameDay) {
        n = 1;
        save.SetSignInDay(n);
    }
    for (const auto& item : _signInItemsList) {
        if (item) item->InitReward(sameDay ? n - 1 : n, sameDay);
    }
}

void SignInPlane::RecieveDayReward(SignInGiftType giftType, int rewardNum) {
    ArchiveData& save = ArchiveData::GetInstance();
    save.SetSignInDay(save.GetSignInDay() + 1);
    save.SetLastSignInTimeStamp(GameUtility::ConvertDateTimeInt(GameUtility::GetNowTime()));
    UpdateSignInDay();

    switch (giftType) {
    case SignInGiftType::Coin:
        ShowRecievedPlane(giftType, rewardNum, "");
        save.UseMoney(-rewardNum, true);
        break;
    case SignInGiftType::Grenade:
        ShowRecievedPlane(giftType, rewardNum, "");
        UpdateItemDisplay("Grenade");
        save.SetGrenadeNum(save.GetGrenadeNum() + rewardNum);
        break;
    case SignInGiftType::Gun: {
        WeaponManager* manager = WeaponManager::Instance.get();
        WeaponItem* weapon = nullptr;
        if (manager) {
            for (const auto& w : manager->signInRewardWeaponList) {
                if (!w->owned && !w->isGrenade && w->name() != manager->GrenadeName()) {
                    weapon = w.get();
                    break;
                }
            }
        }
        if (weapon) {
            ShowRecievedPlane(giftType, 0, weapon->TypeName());
            UpdateItemDisplay(weapon->TypeName());
            weapon->owned = true;
            manager->Save2File(true);
        } else {
            ShowRecievedPlane(SignInGiftType::Grenade, kGrenadesForOwnedWeapons, "");
            UpdateItemDisplay("Grenade");
            save.SetGrenadeNum(save.GetGrenadeNum() + kGrenadesForOwnedWeapons);
        }
        break;
    }
    case SignInGiftType::MedicalBag:
        break; // nothing is granted; the day has still advanced
    }
}

void SignInPlane::ShowRecievedPlane(SignInGiftType giftType, int num, const std::string& name) {
    _recieve.Show(giftType, num, name);
}

void SignInPlane::UpdateItemDisplay(const std::string& name) { _recieve.UpdateItemDisplay(name); }

void SignInPlane::OnClickCloseBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) menu->HttpPop();
}

void SignInPlane::OnClickCloseRecievedBtn() { _recieve.Close(); }

} // namespace game
