#pragma once

#include <string>

#include "core/ui/UIBaseWindow.h"

namespace platform {
class Button;
class GridLayoutGroup;
class Image;
class Text;
} // namespace platform

namespace game {

class AdHighlyRecommented;
class MapLevelPlane;

// The main menu of the start scene: the menu buttons, the player's card and the map and level
// panel it hosts. It is placed in the scene, not on a window stack.
//
// Data (paths from the window's root): "_mapBtn", "_playBtn", "_shopBtn", "_rankBtn",
// "_settingBtn", "_videoRewardBtn", "_lobbyBtn", "_selfInfoBtn" (buttons), "bottomGrid" (a grid
// layout), "_topPlane", "_bottomPlane" (objects), "_selfHeadImg", "_countryBg" (images),
// "_selfNameTxt" (a text).
class MapChoosePlane : public UIBaseWindow {
public:
    static inline platform::Ref<MapChoosePlane> Instance; // the one created last

    static constexpr float kAdsCheckPeriod = 2;

    // --- buttons
    platform::Ref<platform::Button> _mapBtn;
    platform::Ref<platform::Button> _playBtn;
    platform::Ref<platform::Button> _shopBtn;
    platform::Ref<platform::Button> _rankBtn; // shown when the leaderboard window exists
    platform::Ref<platform::Button> _settingBtn;
    platform::Ref<platform::Button> _videoRewardBtn; // shown while a rewarded video is loaded
    platform::Ref<platform::Button> _lobbyBtn;
    platform::Ref<platform::Button> _luckDrawBtn; // "Button_LuckDraw"
    platform::Ref<platform::Image> _blurryImg;    // "Image_LevelBG": dims the menu behind the panel
    platform::Ref<platform::Button> _signInBtn;   // "Button_SignIn"

    // --- bars and the player's card
    platform::Ref<platform::GridLayoutGroup> bottomGrid;
    platform::Ref<platform::GameObject> _topPlane;
    platform::Ref<platform::GameObject> _bottomPlane;
    platform::Ref<platform::Image> _selfHeadImg;
    platform::Ref<platform::Text> _selfNameTxt;
    platform::Ref<platform::Button> _selfInfoBtn;
    platform::Ref<platform::Image> _countryBg; // the flag
    bool isInitWidth = false;

    // --- the recommended-game popup and the panel
    platform::Ref<AdHighlyRecommented> adHighlyRecommentedPlane; // "AdHighlyRecommented"
    platform::Ref<MapLevelPlane> _mapLevelScr;                   // "MapLevelChoose"
    int _currentMapIndex = 1;

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnWindowEnter() override;

    void ShowMapChoosePlane();
    void HideMapChoosePlane();
    void ChangeBlurryImgState(bool isShow);
    void OnChooseMapEvent(const std::string& mapName, int mapIndex, bool isLocked);
    void ShowQuitPlane();
    void InitSelfInfo();
    void AdsCheck();
    // The recommended-game popup of the run's first show, once the promotion data is in.
    void ShowHighRecommentedOnEnable();

    // --- buttons
    void OnClickPlayBtn();
    void OnClickMapBtn();
    void OnClickShopBtn();
    void OnClickRankBtn();
    void OnClickSettingBtn();
    void OnClickSelfInfoBtn();
    void OnClickSignInBtn();
    void OnClickLuckDrawBtn();
    void OnClickLobbyBtn();
    void OnClickVideoRewardBtn();
    void onClickRateBtn();

private:
    // Hides the bars and loads the chosen map's scene through the loading window.
    void StartMission();
    bool IsPanelShown() const;
    // Whether the lucky draw holds the back key (while it spins).
    bool IsBackKeyHeldByLuckDraw() const;
    void PlayMenuMusic();
    void AfterSettlementAds();
};

// The floating tip after a rewarded video's coins, in the display language.
std::string VideoRewardTip(int amount);

} // namespace game
