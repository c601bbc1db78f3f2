#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/inventory/SignInGiftType.h"
#include "core/inventory/WeaponItem.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace platform

namespace game {

enum class GameLanguage : std::int32_t;

// One day card of the sign-in row; the card is its own collect button. Its reward is scene data;
// the weapon card shows the inventory's sign-in reward weapons one after another.
//
// Data: { "type": "SignInItem", "rewardDay": 1, "signInGiftType": "Coin", "rewardNum": 100,
//         "isSpecialGunReward": false, "isNeedDoAnimation": true, "_noRecievedColor": "#...",
//         "_currentDayColor": "#FFFFFF", "_doScaleDuration": 0.1 }
class SignInItem : public platform::Component {
public:
    // --- widgets and colours
    platform::Color _noRecievedColor = platform::Color::white(); // card colour
    platform::Color _currentDayColor = platform::Color::white(); // colour of the card collectible now
    platform::Ref<platform::Image> _rewardIconImg;               // "Image_RewardImg"
    platform::Ref<platform::GameObject> _alreadyRecievedImg;     // "Image_AlreadyRecieved": collected mark
    platform::Ref<platform::Image> _todaySelectedFrame;          // "Image_Selected": frame of the card collectible now
    platform::Ref<platform::Image> _signInBgImg;                 // the card's own image
    platform::Ref<platform::Text> _rewardNumTxt;                 // "Text_RewardNum": amount
    platform::Ref<platform::Button> _rewardBtn;                  // the card's own button: collect
    platform::Ref<platform::Text> _dayNumTxt;                    // "Text_DayNun": day caption

    // --- the reward (scene data)
    int rewardNum = 100;                                  // coins or grenades
    SignInGiftType signInGiftType = SignInGiftType::Coin; // reward kind
    int rewardDay = 1;                                    // the card's day number

    // --- state
    int _nextRewardDay = 1;             // day collectible now (or collected today)
    bool _isRecievedToday = false;      // a card was collected today
    bool _isPlayingDoAnimation = false; // pulse running
    bool isSpecialGunReward = false;    // the weapon card
    bool isNeedDoAnimation = false;     // pulse when enabled
    float _doScaleDuration = 0.1f;      // seconds per pulse step

    // --- the weapon card
    platform::Ref<platform::RectTransform> _firstRewardShowImg;     // "GunItem": weapon display
    int shownIndex = 0;                                             // weapon shown next
    std::vector<std::shared_ptr<WeaponItem>> _rewardWeaponItemList; // the weapons cycled
    platform::Ref<platform::Image> _gunRewardImg;                   // "Image_RewardImg" under GunItem
    platform::Ref<platform::Text> _gunRewardNameTxt;                // "Text_RewardNum" under GunItem

    // --- lifecycle
    void Load(platform::Fields& fields) override;
    void Awake() override;    // finds the widgets, wires the collect button
    void OnEnable() override; // pulse, caption, icon; the weapon card starts cycling
    void OnDisable() override;

    // Paints the card for the day collectible now (`nexttRewardDay`) and whether a card was
    // collected today: mark, frame, colour, amount and pulse.
    void InitReward(int nexttRewardDay, bool isRecievedToday);
    bool IsCollectibleNow() const;
    void OnClickRecievedBtn();
    // Scales to 1.05, 1, 1.05, 1, unless a pulse is running.
    void DoAnimation();
    // Shows the weapon at shownIndex and moves on to the next.
    void UpdateSpecialRewardPosition(platform::RectTransform* rt);
    // "DAY3", "第三天", "第叁天", "3日目" or "DIA3" for the display language.
    static std::string GetDayNumDifferent(int num);
    static std::string GetDayNumDifferent(int num, GameLanguage language);
};

} // namespace game
