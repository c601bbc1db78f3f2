#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/BackendPlayerInfo.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// The usage events the screens report, as names built from this table.
struct Analytics {
    static constexpr const char* watchRewardVideoAds = "Event_WatchRewardVideoAds";
    static constexpr const char* watchVideoAdsSuccess = "Event_WatchVideoAdsSuccess";
    static constexpr const char* playMapLevel = "Event_PlayMapLevel";
    static constexpr const char* playMapLevelSuccess = "Event_PlayMapLevelSuccess";
    static constexpr const char* unlockMapLevelPlane = "Event_Unlock_MapLevelPlane";
    static constexpr const char* startPlayMapEvent = "Event_Start_Play_Map_";
    static constexpr const char* endPlayMapEvent = "Event_GameEnd_Play_Map_";
    static constexpr const char* revivalSuccess = "Event_Game_WatchAds_Revival_Success";
};

// The player's back-end session: display name, head icon and the two leaderboard totals. It
// lives on the persistent root for the whole run. This build plays offline: no login happens,
// so the totals and the profile are kept in the local store only, and the next session that
// logs in posts the full totals.
class BackendManager : public platform::Component {
public:
    static inline platform::Ref<BackendManager> instance;
    static BackendManager* GetInstance() { return instance.get(); }

    bool IsLoginedPlayFab = false;
    int maxDownloadNum = 100;
    std::string csPlayerData = "CSPlayerData";
    int playfabDataSavedVersion = 0;
    bool isFirstDownDownData = false;
    bool isDownLoadingGlobalHeadShotLeaderBoard = false;
    bool isDownLoadingGlobalKillLeaderBoard = false;
    bool isNeedDownLoadGlobaHeadShotLeaderboard = true;
    bool isNeedDownLoadGlobaKillLeaderboard = true;
    std::string _globardHeadShotLeaderBoardName = "GlobalHeadShotLeaderboard_MaxNum";
    std::string _globardKillLeaderBoardName = "GlobalKillLeaderboard_MaxNum";
    std::string selfDisPlayName;
    std::optional<BackendPlayerInfo> _selfHeadShotRankInfo;
    std::optional<BackendPlayerInfo> _selfKillRankInfo;

    void Awake() override;
    void OnDestroy() override;

    // The player's back-end identifier; "null" until a login succeeded.
    std::string GetSelfPlayFabId() const;
    // The name in use: the session's, else the one kept in the local store.
    std::string GetSelfDisPlayName();
    // Normalises the name ("Guest" for none, three blanks added under 3 characters, cut at 20)
    // and stores it; a name equal to the one in use is ignored unless `isMust`.
    void UpdateDisplayName(const std::string& name, bool isMust);
    // Keeps the name in the session and the local store and fires "On_OnSelfInfoChanged".
    void SetSelfName(const std::string& name);
    // The stored head icon number, 1 to the number of head pictures; one is drawn and stored
    // when none is. With `isUpdateNum` the stored number is written again and announced.
    int GetHeadIconIndex(bool isUpdateNum);
    // Stores the head icon number and fires "On_OnSelfInfoChanged".
    void ChangeHeadIconIndex(int index);
    // Adds a mission's count to the stored headshot or kill total; posting it needs a login.
    void UpdateCurrentGameLeaderboard(int num, bool isHeadShoot);
    // Receives a usage event's name; no usage service is contacted.
    void TriggerCustomEvent(const std::string& analystics);
    // Forgets the stored credentials before the application quits.
    void ClearPlayFabData();

    // --- user data: the callback gets (true, data) or (false, nothing)
    void ClientGetUserData(const std::string& playFabId, std::function<void(bool, const BackendUserData*)> callBack);
    void GetSelfData();
    // Writes one entry; does nothing when not logged in.
    void UpdateUserData_Client(const std::string& key, const std::string& value);

    // --- leaderboards: the rows downloaded so far, in rank order
    void DownloadGlobalLeaderBoard();
    void DownloadSelfCountryLeaderBoard();
    std::vector<BackendPlayerInfo> GetHeadShotLeadboardInfoList() const;
    std::vector<BackendPlayerInfo> GetSelfCountryLeaderBoardInfoList() const;
    const BackendPlayerInfo* GetSelfHeadShotRankInfo() const;
    const BackendPlayerInfo* GetSelfKillRankInfo() const;
    void ClearLeaderBoardInfo(LeaderBoardType lbt);
    // Replaces the stored rows of a board with `rows`, given in rank order, keeping ranks up to
    // kMaxListedRank and each player's first row (`Null`: nothing happens). A download's answer
    // lands here; tests fill a board with it.
    static constexpr int kMaxListedRank = 100;
    void SetLeaderBoardRows(LeaderBoardType lbt, std::vector<BackendPlayerInfo> rows);
    void UpdateHeadShotLeaderBoard() { isNeedDownLoadGlobaHeadShotLeaderboard = true; }
    void UpdatKillLeaderBoard() { isNeedDownLoadGlobaKillLeaderboard = true; }

private:
    int _headIconIndex = -1;
    // Rows by player, in the order they were added (the back-end's rank order).
    std::vector<BackendPlayerInfo> _globalHeadShotLeaderBoardInfos;
    std::vector<BackendPlayerInfo> _globalKillLeaderBoardInfos;
};

// The name as the back-end keeps it: "Guest" for an empty one, three blanks added to one of
// fewer than 3 characters, the first 20 characters of a longer one (characters, not bytes).
std::string NormaliseDisplayName(const std::string& name);

} // namespace game
