#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/ui/UIBaseWindow.h"
#include "platform/kits/CallbackList.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class GameObject;
class Image;
class PlayerDamageHandler;
class PlayerEventHub;
class Text;
class TweenAnimation;
} // namespace platform

namespace game {

class GameManager;
class KillRewardItem;
class WeaponChooseInGame;

// The mission HUD window. Every frame it shows the enemies left, the clock, the player's health
// and the current weapon with its ammunition; it flashes the hurt image when the player is hit,
// plays the headshot banner, pops up the coins of each kill, offers a revival by rewarded video
// when the player's health runs out, and carries the pause, weapon choice, crosshair and grenade
// buttons.
//
// It answers the first-person kit's damage hooks (hurt flash, revival decision) and the soldiers'
// kill-reward hook while it lives.
class GamePlane : public UIBaseWindow {
public:
    static inline platform::Ref<GamePlane> instance;

    // --- widgets, found by name under the window when it is created
    platform::Ref<platform::Text> _gameTimeTxt;                 // "Text_Time"
    platform::Ref<platform::Text> _enemyInfoTxt;                // "Text_EnemyInfo"
    platform::Ref<platform::Text> _bulletInfoTxt;               // "Text_Bullet"
    platform::Ref<platform::Text> _healtInfoTxt;                // "Text_Health"
    platform::Ref<platform::Text> _weaponNameTxt;               // "Text_WeaponName"
    platform::Ref<platform::Image> _hpSliderImg;                // "Image_HPSlider" (filled)
    platform::Ref<platform::Image> _weaponIconImg;              // "Image_Weapon"
    platform::Ref<platform::Image> _hurtImg;                    // "Image_Hurt"
    platform::Ref<platform::Button> _changeWeaponBtn;           // "Button_ChangeWeapon"
    platform::Ref<platform::Button> _changeWeapon2Btn;          // "Button_ChangeWeapon2"
    platform::Ref<platform::Button> _gamePauseBtn;              // "Button_Pause"
    platform::Ref<platform::Button> _crossHairBtn;              // "Button_CrossHairBtn"
    platform::Ref<platform::Image> _crossHairImg;               // "Image_CrossHair"
    platform::Ref<platform::TweenAnimation> _headshotAnimation; // "Image_Headshot"
    platform::Ref<platform::GameObject> _revivalPlayPlane;      // "RevivalPlane"
    platform::Ref<platform::Image> _revivalPlayFillImg;         // "Image_RevivalPlaying" under the panel
    platform::Ref<platform::Button> _revivalBtn;                // "Button_Revival" under the panel
    platform::Ref<platform::Button> _grenadeBtn;                // "Button_GrenadeBtn"
    platform::Ref<platform::Text> _grenadeNumTxt;               // "Text_GrenadeNum" under the grenade button
    platform::Ref<WeaponChooseInGame> _weaponChooseInGame;      // "WeaponChooseInGame"
    platform::Ref<KillRewardItem> _killRewardItem;              // "KillReward", the pop-up template

    // --- timing
    float _hurtShowTime = 0.3f; // seconds the hurt image stays after a hit
    float _middleHurtTime = 0;  // time left for the hurt image
    bool _isShowHurtImage = false;
    float _revivalSlideMiddleNum = 0;           // revival countdown left
    float _revivalSliderTime = 5;               // length of the revival countdown
    std::function<void(bool)> _revivalCallBack; // the pending revival decision

    static constexpr float kRevivalStep = 0.01f;      // seconds per countdown step
    static constexpr float kHeadshotHoldAfter = 0.5f; // the banner stays this long after its animation

    // --- kit and soldier hooks
    void ShowHurtImage();
    void RevivalPlaying(std::function<void(bool)> decide);
    void ShowKillReward(int coins);

    // --- buttons and events
    void OnClickChangeWeapon();
    void OnClickPause();
    void OnClickCrossHair();
    void OnClickGrenade();
    void OnClickRevival();
    void OnHeadshot();
    void GrenadeNumUpdate();
    void UpdateCrossHair();

    // --- lifecycle
    void Awake() override;      // publishes instance, finds the widgets, wires the buttons and hooks
    void OnEnable() override;   // hides the revival panel, shows grenades and crosshair, listens
    void OnDisable() override;  // stops listening
    void Start() override;      // answers the player's damage hooks
    void Update() override;     // the hurt image's time
    void LateUpdate() override; // the info texts, once everything of the frame has moved them
    void OnDestroy() override;  // lets go of every hook

    // Countdown steps left in the revival offer (0 when none runs).
    int revivalStepsLeft() const { return revivalStepsLeft_; }

private:
    void UpdateInfo();
    void UpdateHurtImage();
    void RevivalStep();
    void EndRevival(bool revived);
    void HookPlayer();
    void HookPlayerValues(platform::PlayerEventHub& hub);
    void UnhookPlayerValues();
    void UpdateHealth(const GameManager& manager);
    template <class T>
    static bool Changed(T& shown, const T& now);

    // What the info texts show now (-1: not shown yet).
    struct ShownInfo {
        std::pair<int, int> enemies{-1, -1}; // left, total
        int timeLeft = -1;
        std::pair<int, int> bullets{-1, -1}; // ammunition, clips
        std::pair<int, int> health{-1, -1};  // health, maximum
    };
    ShownInfo shown_;

    int revivalStepsLeft_ = 0;
    platform::InvokeId revivalInvoke_ = 0;
    platform::InvokeId headshotHide_ = 0;
    platform::Ref<platform::PlayerDamageHandler> hookedPlayer_;
    platform::CallbackList<float>::Id damagedHook_ = 0;
    // The player's health and ammunition may change after this frame's LateUpdate (a pick-up's
    // trigger, a hit resolved by physics): the texts follow them as they change.
    platform::Ref<platform::PlayerEventHub> hookedHub_;
    platform::CallbackList<const float&>::Id healthHook_ = 0;
    platform::CallbackList<const int&>::Id ammoHook_ = 0;
    platform::CallbackList<const int&>::Id clipHook_ = 0;
    platform::Ref<platform::GameObject> crossHairOffMark_; // "Image_CrossHairOff" on the switch
};

} // namespace game
