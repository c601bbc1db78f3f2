#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "online/BackendPlayerInfo.h"
#include "platform/net/JsonApiClient.h"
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

// The back-end's answer to a login. The ticket is a secret: it goes into requests, never a log.
struct BackendLoginResult {
    std::string playerId;
    std::string sessionTicket;
    bool newlyCreated = false;
};

// A player's profile as the back-end reports it.
struct BackendPlayerProfile {
    std::string playerId;
    std::optional<std::string> displayName; // none when never set
    std::string created;
    std::string avatarUrl;
    std::vector<std::optional<std::string>> locationCountryCodes; // one per location; none: no code
};

// The player's back-end session: login by the device's identifier on the first frame, then the
// profile (display name, country, head icon), the own rows and the two leaderboards, the
// statistic totals, the cloud-save record and the title data. Every operation is asynchronous:
// its answer arrives on the main thread in a later frame, and a failure is only logged (the
// game plays on offline). Totals, name and head icon are kept in the local store first, so
// nothing is lost while the service cannot be reached; the next post carries the full totals.
// It lives on the persistent root for the whole run.
class BackendManager : public platform::Component {
public:
    static inline platform::Ref<BackendManager> instance;
    static BackendManager* GetInstance() { return instance.get(); }

    // --- state
    bool IsLoginedPlayFab = false; // set once the login succeeded; never cleared
    int maxDownloadNum = 100;      // rows asked for when a whole leaderboard is downloaded
    std::string csPlayerData = "CSPlayerData";
    int playfabDataSavedVersion = 0;  // the save version last confirmed in the cloud
    bool isFirstDownDownData = false; // the user data was read after login (uploads wait for it)
    bool isDownLoadingGlobalHeadShotLeaderBoard = false;
    bool isDownLoadingGlobalKillLeaderBoard = false;
    bool isNeedDownLoadGlobaHeadShotLeaderboard = true;
    bool isNeedDownLoadGlobaKillLeaderboard = true;
    std::string _globardHeadShotLeaderBoardName = "GlobalHeadShotLeaderboard_MaxNum";
    std::string _globardKillLeaderBoardName = "GlobalKillLeaderboard_MaxNum";
    std::string selfDisPlayName;
    std::optional<BackendPlayerInfo> _selfHeadShotRankInfo;
    std::optional<BackendPlayerInfo> _selfKillRankInfo;
    // The title data read after login (the promotion lists by key); none until it arrives.
    std::optional<std::map<std::string, std::string>> titleData;
    // --- promotions
    bool isHighlyRecommentedDataAlreadyDownload = false; // the highly list's title data was handled in this run
    int showInterval = 1;                                // "ShowInterval" of the last highly title data
    // Where a promotion list of the title data goes (isHighly, its text); the promotions set it.
    std::function<void(bool isHighly, const std::string& text)> applyPromotionMessages;

    void Awake() override;
    // The component's first frame: the login.
    void Start() override;
    void OnDestroy() override;

    // --- session
    // Signs in with the device's identifier, creating the account when there is none; on
    // success the five follow-up reads go out together.
    void LoginPlayFab_Local();
    // The player's back-end identifier; "null" until a login succeeded.
    std::string GetSelfPlayFabId() const;
    // Logs the failure's code and message (a warning when the game plays offline by choice).
    void PlayFabFailedCalllBack(const platform::HttpError& error);
    // Forgets the session ticket before the application quits.
    void ClearPlayFabData();

    // --- profile
    // Reads a profile; `callBack` (may be empty) gets (true, profile) or (false, nothing). A
    // profile that arrives is also handed to GetPlayerProfileResult.
    void GetPlayerProfileInfo(const std::string& playFabId,
                              std::function<void(bool, const BackendPlayerProfile*)> callBack);
    // Takes the own profile's country and name; a player with no usable name gets
    // "Player" + a number from 1000 to 99999 and a head icon.
    void GetPlayerProfileResult(const BackendPlayerProfile& result);
    // The name in use: the session's, else the one kept in the local store.
    std::string GetSelfDisPlayName();
    // Normalises the name ("Guest" for none, three blanks added under 3 characters, cut at 20),
    // stores it at once and sends it; a name equal to the one in use is ignored unless `isMust`.
    void UpdateDisplayName(const std::string& name, bool isMust);
    // Keeps the name in the session and the local store and fires "On_OnSelfInfoChanged".
    void SetSelfName(const std::string& name);
    // The stored head icon number, 1 to the number of head pictures; one is drawn and stored
    // when none is. With `isUpdateNum` the stored number is written again and announced.
    int GetHeadIconIndex(bool isUpdateNum);
    // Stores the head icon number and fires "On_OnSelfInfoChanged".
    void ChangeHeadIconIndex(int index);

    // --- statistics
    // Adds a mission's count to the stored headshot or kill total and posts the new total.
    void UpdateCurrentGameLeaderboard(int num, bool isHeadShoot);
    // Posts one statistic's value (always a running total); needs a login.
    void UpdatePlayerStatistics(int updateValue, const std::string& targetLeaderboardName);
    // Receives a usage event's name; no usage service is contacted.
    void TriggerCustomEvent(const std::string& analystics);

    // --- user data: the callback gets (true, data) or (false, nothing)
    void ClientGetUserData(const std::string& playFabId, std::function<void(bool, const BackendUserData*)> callBack);
    // Reads the own user data and hands it to the cloud save's merge.
    void GetSelfData();
    // Writes one public entry; does nothing when not logged in. On success the cloud holds the
    // save version that was local when the entry was sent.
    void UpdateUserData_Client(const std::string& key, const std::string& value);

    // --- title data and content
    // The common list's text: logged and handed to applyPromotionMessages.
    void DealCommonPromotionMessages(const std::string& text);
    // The highly list's text: takes "ShowInterval" and "IsStartRecommented" (the run's first-show
    // flag), hands the text on and fires "On_HighlyRecommentedData_DownLoad". Text that is not a
    // JSON object is logged and ignored.
    void DealHighlyPromotionMessages(const std::string& text);
    // Asks the content store for a download address of a promotion icon; `onUrl` gets it, or
    // `onFailure` runs. The common kind needs a login and otherwise does nothing at all.
    using OnContentUrl = std::function<void(const std::string& url)>;
    void DownLoadCommonPromotionImageFromFileManagement(const std::string& playfabTextureName, OnContentUrl onUrl,
                                                        std::function<void()> onFailure);
    void DownLoadHighlyPromotionImageFromFileManagement(const std::string& playfabTextureName, OnContentUrl onUrl,
                                                        std::function<void()> onFailure);

    // --- leaderboards: the rows downloaded so far, in rank order
    // The player's own row of a statistic (the leaderboard around the player, one row).
    void GetLeaderboardForUserCharacters(const std::string& statisticName);
    void DownloadGlobalLeaderBoard();
    void DownloadSelfCountryLeaderBoard();
    // Downloads up to maxDownloadNum rows from the top; rows ranked above 100 are not kept.
    void GetLeaderboard(const std::string& statisticName);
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
    // Downloads a row's avatar picture; it goes to the player's row (the headshot board's
    // first) and fires "On_OnLeaderboardPlayerInfoChanged" with that row.
    void LoadImgFromInternet(const std::string& playFabId, const std::string& avatUrl);

private:
    using OnJson = platform::JsonApiClient::OnJson;
    // The service, made on first use from the engine's address for it.
    platform::JsonApiClient& Api();
    // A call that needs the session: fails as not logged in (or offline) without one.
    void SessionCall(const std::string& method, const std::string& path, const nlohmann::json* body, OnJson onSuccess,
                     std::function<void(const platform::HttpError&)> onFailure);
    std::string SelfPath() const;
    void OnLoginSuccess(const nlohmann::json& answer);
    void GetTitleData();
    void RequestContentUrl(const std::string& key, OnContentUrl onUrl, std::function<void()> onFailure);
    void GetPlayerLeaderBoardResult(const std::string& statisticName, const nlohmann::json& answer);
    std::optional<BackendPlayerInfo>* SelfRowOf(const std::string& statisticName);
    void FireSelfInfoChanged();

    std::unique_ptr<platform::JsonApiClient> _api;
    std::optional<BackendLoginResult> _loginResult;
    int _headIconIndex = -1;
    // Rows by player, in the order they were added (the back-end's rank order).
    std::vector<BackendPlayerInfo> _globalHeadShotLeaderBoardInfos;
    std::vector<BackendPlayerInfo> _globalKillLeaderBoardInfos;
};

// The name as the back-end keeps it: "Guest" for an empty one, three blanks added to one of
// fewer than 3 characters, the first 20 characters of a longer one (characters, not bytes).
std::string NormaliseDisplayName(const std::string& name);

} // namespace game
