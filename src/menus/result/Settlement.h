#pragma once

#include <string_view>

#include "core/boot/GameLanguage.h"
#include "core/ui/UIBaseWindow.h"
#include "platform/object/Component.h"

namespace platform {
class Button;
class Text;
} // namespace platform

namespace game {

class TryWeaponPlane;

// The mission result: win or loss, time left, kills and headshots, the coins paid with a
// count-up, the level advance, the leaderboard posts, the double-coins and try-weapon videos,
// and the way back to the menus or into the shop. The mission manager pushes the window and
// then hands over the mission's values through SetGameEndValue.
class Settlement : public UIBaseWindow {
public:
    // Frames the coin counter takes to reach its target.
    static constexpr int kCountUpFrames = 50;

    static inline platform::Ref<Settlement> instance;

    platform::Ref<platform::Text> _txtReward;
    platform::Ref<platform::Text> _gameTimeTxt;
    platform::Ref<platform::Text> _killNum;
    platform::Ref<platform::Text> _headShotsNum;
    platform::Ref<platform::Text> _textPlayContinue;
    platform::Ref<platform::Text> _textRestart;
    platform::Ref<platform::Text> _title_Win;
    platform::Ref<platform::Text> _title_Lose;
    platform::Ref<platform::Button> _buyBtn;
    platform::Ref<platform::Button> _nextBtn;
    platform::Ref<platform::Button> _replayBtn;
    platform::Ref<platform::Button> _leftBtn;
    platform::Ref<platform::Button> _btnDoubleReward;
    int _killPerEnemyReward = 150;
    int _headshotPerEnemyReward = 300;
    int rewardCount = 0;                       // target of the running count-up
    int currentReward = 0;                     // what the counter shows now
    platform::RoutineId dynamicMoneyDisplay{}; // the running count-up; 0 when none runs
    bool isUploadNum = false;                  // the leaderboard totals were posted for this result
    bool hadGotTryWeapon = false;              // the try-weapon video was completed on this screen
    platform::Ref<TryWeaponPlane> tryWeaponPlane;
    int _reward = 0; // this result's coins (base, then doubled)
    bool _isDoubleReward = false;
    bool _isShownBanner = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The mission's end: win or loss, the seconds left on its clock and its kill and headshot
    // counts. Called once by the mission manager after the window was pushed.
    void SetGameEndValue(bool isSuccess, int gameTime, int killNum, int headShotNum);
    // Credits `rw` coins and runs the counter on towards `rw`.
    void SetReward(int rw);
    // A win opens the next level of the map, up to the last one.
    void DealMapLevel(bool isSuccess);
    void CheckIsHasCanTryWeapon();

    void CheckRewardVideoState();
    void CheckTryWeaponRewardVideoState();

    void OnClickBuyBtn();
    void OnDoubleClicked();
    void OnClickRetryBtn();
    void OnClickNextBtn();
    void OnClickLeftBtn();

    // The coins of `kills` kills of which `headshots` were headshots.
    static int Reward(int kills, int headshots, int perKill, int perHeadshot);
    // The captions of the next-level and replay buttons in `language`.
    static std::string_view NextLevelCaption(GameLanguage language);
    static std::string_view ReplayCaption(GameLanguage language);

private:
    platform::Routine DynamicMoneyDisplay(int to, int from, int frames);
    void OnDoubleVideoEnded(bool success);
    // Shows the rectangle banner when asked and one is ready, hides it otherwise.
    static void ShowBanner(bool isShow);

    platform::InvokeId _rewardVideoCheck{};
    platform::InvokeId _tryWeaponVideoCheck{};
};

} // namespace game
