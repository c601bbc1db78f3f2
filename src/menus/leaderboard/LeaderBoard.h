#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ui/UIBaseWindow.h"
#include "online/BackendPlayerInfo.h"

namespace platform {
class Button;
class Image;
class Text;
} // namespace platform

namespace game {

enum class GameLanguage : std::int32_t;
class LeaderBoardItem;

// The leaderboard window (main stack): the headshot and kill boards with their tabs, the
// player's own row above a scrolling list of up to 100 rows, and a refresh. The rows come from
// the back-end manager; the window waits for its events while a board downloads.
class LeaderBoard : public UIBaseWindow {
public:
    static inline platform::Ref<LeaderBoard> Instance;

    // --- widgets
    platform::Ref<platform::Image> _titleImg;                     // "Image_TitleImage"
    platform::Ref<platform::Text> _titleTxt;                      // "Text_Title"
    platform::Ref<platform::Button> _headShotBtn;                 // "Button_HeadShot"
    platform::Ref<platform::Button> _killBtn;                     // "Button_Kill"
    platform::Ref<platform::Button> _selfUpdateBtn;               // "Button_Refresh"
    platform::Ref<platform::Button> _closeBtn;                    // "Button_Close"
    platform::Ref<platform::Text> _rankNumTxt;                    // "Text_SelfRank"
    platform::Ref<platform::Text> _playerNameTxt;                 // "Text_SelfName"
    platform::Ref<platform::Text> _rankItemCountTxt;              // "Text_SelfKillNum"
    platform::Ref<platform::Image> _selfCountryImg;               // "Image_SelfCountry"
    platform::Ref<platform::Image> _selfHeadImg;                  // "Image_SelfHead"
    platform::Ref<platform::Image> _selfRankImg;                  // "Image_SelfRank": the medal of ranks 1 to 3
    platform::Ref<platform::GameObject> _downLoadLeaderBoardTips; // "DownLoadLeaderBoardTips"
    platform::Ref<platform::Image> _downloadLeadboardImg;         // the spinner: the notice's first image
    platform::Ref<platform::GameObject> _selfRankItem;            // "SelfRow": the player's own row
    platform::Ref<platform::GameObject> _nullLeaderboardTips;     // "NullLeaderboardTips"
    platform::Ref<platform::GameObject> _leaderBoardItemParent;   // "LeaderBoardItemContent"
    platform::Ref<LeaderBoardItem> _leaderBoardItem;              // the row template (data)

    // --- state
    bool _isShowLoadingAnimation = false;
    std::vector<platform::Ref<LeaderBoardItem>> _allLeaderBoardItemList; // rows "Row1".., reused
    LeaderBoardType _currentLeaderBoardType = LeaderBoardType::Null;
    std::vector<BackendPlayerInfo> _leaderBoardInfoList; // the rows shown
    bool isUpdatingHeadshot = false;                     // a refresh of the headshot board is pending
    bool isUpdatingKill = false;

    // --- timing
    float _loadingImgUpdateTime = 0.15f; // seconds between two steps of the spinner
    double _middleLoadingImgTime = 0;    // time of the spinner's next step

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override; // clears the pending refreshes, hides the own row, listens
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override; // turns the spinner
    // Opening the window always shows the headshot board.
    void OnWindowEnable() override { OnEnableChooseHeadShot(); }

    void OnEnableChooseHeadShot() { OnClickHeadShotBtn(); }
    void OnClickHeadShotBtn();
    void OnClickKillBtn();
    void OnClickSelfUpdateBtn();
    void OnClickCloseBtn();

    // --- events
    void OnLeaderBoardInfosChanged(); // "On_OnPlayFabLeaderBoardChanged"
    void OnPlayFabLoginSuccess();     // "On_OnPlayFabLoginSuccess"
    void UpdateSelfInfo();            // "On_OnSelfInfoChanged"

    // The title of a board in a language ("Headshots", "Kills" in English).
    static std::string_view BoardTitle(LeaderBoardType type, GameLanguage language);

private:
    void ChooseTab(LeaderBoardType type);
    void StyleTabs();
    void ShowLoading(bool shown);
    void ShowBoard();
    void ShowSelfRow();
    void CreateRows(size_t count);
    void ClearRows();
    void FillRows();
};

} // namespace game
