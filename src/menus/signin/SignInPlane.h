#pragma once

#include <string>
#include <vector>

#include "core/inventory/SignInGiftType.h"
#include "core/ui/UIBaseWindow.h"
#include "core/util/GameUtility.h"
#include "menus/signin/RecieveRewardPanel.h"

namespace platform {
class Button;
class Transform;
} // namespace platform

namespace game {

class SignInItem;

// The daily sign-in window: seven day cards, one collectible per calendar day of the device's
// local clock. Progress lives only in "SignInTotalDays" (the next card, 1..8) and
// "SignInTime_Stamp" (local seconds of the last collection, 0 = never).
class SignInPlane : public UIBaseWindow {
public:
    // The window created last; empty once it is destroyed.
    static inline platform::Ref<SignInPlane> instance;

    // The day rule runs this long after the window is enabled.
    static constexpr float kUpdateDelaySeconds = 0.01f;
    // Grenades given by the weapon card when every reward weapon is owned.
    static constexpr int kGrenadesForOwnedWeapons = 10;

    // --- widgets
    platform::Ref<platform::Button> _closedBtn;              // "Button_Close"
    platform::Ref<platform::GameObject> _signInItemParent;   // "SignInItemParent"
    std::vector<platform::Ref<SignInItem>> _signInItemsList; // the cards by rewardDay
    // The reward panel: "RecieveReward" with "DoAnimation", "shanxian1", "Text_RecievedNum",
    // "Image_CoinImg", "Button_CloseGift" (_closeRecievedBtn), "Text_Close" (_closTipsTxt), the
    // preview "RotateModel" (_modelRotateScript) and _isCanClosedRecievePlane.
    RecieveRewardPanel _recieve;

    // --- lifecycle
    void Awake() override;    // publishes the instance, finds the widgets and the cards
    void OnEnable() override; // hides the reward panel; the day rule shortly after
    void OnDestroy() override;

    // The day rule: resets the row after day 7 on a new day and paints every card.
    void UpdateSignInDay();
    // Collects: advances the day, stamps the time, grants and shows the reward.
    void RecieveDayReward(SignInGiftType giftType, int rewardNum);
    void ShowRecievedPlane(SignInGiftType giftType, int num, const std::string& name);
    void UpdateItemDisplay(const std::string& name);

    // Whether a stamp (local seconds, 0 = never) falls on the same day of the month and month as `today`.
    static bool IsSameDay(int timeStamp, DateTime today);

private:
    void OnClickCloseBtn();
    void OnClickCloseRecievedBtn();
};

} // namespace game
