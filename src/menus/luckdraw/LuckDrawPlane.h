#pragma once

#include <memory>
#include <string>

#include "core/inventory/SignInGiftType.h"
#include "core/ui/UIBaseWindow.h"
#include "menus/signin/RecieveRewardPanel.h"
#include "platform/math/Color.h"

namespace platform {
class AudioClip;
class AudioSource;
class Button;
} // namespace platform

namespace game {

class LuckDraw;
class WeaponItem;

// The lucky-draw window: the prize wheel with one free spin per day of the month (the device's
// local calendar, "FreeLuckDrawDay") and more spins for rewarded videos. While a spin runs the
// window cannot be closed, by its button or the back key.
//
// Data: { "type": "LuckDrawPlane", "_selectedBtnColor": "#...", "_selectedTxtColor": "#...",
//         "_luckDrawClip": "Sounds/LuckDraw_Tick", "_luckDrawSuccessClip": "Sounds/LuckDraw_Win" }
class LuckDrawPlane : public UIBaseWindow {
public:
    // The window created last; empty once it is destroyed.
    static inline platform::Ref<LuckDrawPlane> instance;

    // --- widgets
    platform::Ref<platform::Button> _closeBtn;                  // "Button_Close"
    platform::Ref<platform::AudioSource> _luckDrawAudioSources; // the audio source of "Image_BG"
    // The reward panel: "RecieveReward" with "DoAnimation", "shanxian1", "Text_RecievedNum",
    // "Image_CoinImg", "Button_CloseGift" (_closeRecievedBtn), "Text_Close" (_closTipsTxt), the
    // preview "RotateModel" (_modelRotateScript) and _isCanClosedRecievePlane.
    RecieveRewardPanel _recieve;
    platform::Ref<platform::Button> _commonLuckDrawBtn;              // "Button_Common": the wheel's tab
    platform::Ref<LuckDraw> _commonLuckDrawPlane;                    // "CommonLuckDraw": the wheel
    platform::Color _selectedBtnColor = platform::Color::white();    // the selected tab
    platform::Color _selectedTxtColor = platform::Color::white();    // its caption and outline
    std::shared_ptr<const platform::AudioClip> _luckDrawClip;        // tick
    std::shared_ptr<const platform::AudioClip> _luckDrawSuccessClip; // win

    // --- state
    int _oldMoney = 0;                             // coins before a coin prize
    bool _isCanChangeOrClosedLuckDrawPlane = true; // false while a spin runs
    platform::Ref<LuckDraw> _currentLuckDraw;      // the wheel shown

    // --- lifecycle
    void Load(platform::Fields& fields) override;
    void Awake() override;     // publishes the instance, finds the widgets, wires the buttons
    void OnEnable() override;  // hides the reward panel and the shine
    void OnDisable() override; // gives the music back if the window goes with the panel open
    void OnDestroy() override;
    void OnWindowEnable() override; // shows the wheel idling, its tab painted

    // Whether the window may be closed (no spin runs); the main menu's back key asks too.
    bool IsCanChangedOrClosedLuckDrawPlane() const { return _isCanChangeOrClosedLuckDrawPlane; }
    // Whether today's day of the month differs from the day of the last free spin.
    static bool IsCanFreeLuckDrawToday();

    // Grants the prize (`isShowRecievePlane` false: at the start of a spin) or shows it (true:
    // when the highlight has stopped; coins then tell the counter to count up from _oldMoney).
    void RecieveDayReward(SignInGiftType giftType, int rewardNum, bool isShowRecievePlane);
    void ShowRecievedPlane(SignInGiftType giftType, int num, const std::string& name);
    // The win sound with `isSuccess`, the tick otherwise.
    void PlayLuckDrawAudioSources(bool isSuccess);
    void UpdateItemDisplay(const std::string& name);

private:
    void OnClickCloseBtn();
    void OnClickCloseRecievedBtn();
    void OnClickCommonLuckDrawBtn();
    // Shows `wheel` idling and paints its tab as selected.
    void ShowLuckDraw(LuckDraw* wheel);
    // The weapon of the drawn slot, if it has one.
    WeaponItem* DrawnWeapon() const;
};

} // namespace game
