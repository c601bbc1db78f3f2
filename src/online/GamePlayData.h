#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/BackendPlayerInfo.h"

namespace game {

// A cloud record that passed every check, ready to be copied into the local store.
struct CloudSaveRecord {
    int savedDataVersion = 1;
    std::string weapon; // the owned-weapons string
    int money = 0;
    std::vector<int> mapLevels;  // map 1 first; at most GameConfig::totalMapNum
    std::vector<int> mapUnlocks; // same layout
    int headshotNum = 0;
    int killNum = 0;
    int headIndex = -1; // -1: none chosen yet, as the local store's default
    int isNeedDownLoadLeaderboard = 0;
    int grenadeNum = 0;
};

// The cloud save: a copy of the player's progress kept in the back-end's user data under
// "CSPlayerData", as one JSON object. A version counter, raised locally whenever progress changes
// and carried in the record, decides which copy is newer when the two meet after login.
class GamePlayData {
public:
    // --- the record's member names, in the order they are written
    static inline const std::string savedDataVersion = "SavedDataVersion";
    static inline const std::string weapon = "Weapon";
    static inline const std::string money = "PlayerMoney";
    static inline const std::string mapLevel = "PlayerMapLevel";
    static inline const std::string mapIsLocked = "MapIsUnlocked";
    static inline const std::string headshotNum = "HeadshotNum";
    static inline const std::string killNum = "KillNum";
    static inline const std::string headIndex = "HeadIndex";
    static inline const std::string isNeedDownLoadLeaderboard = "IsNeedDownLoadLeaderboard";
    static inline const std::string grenadeNum = "Grenade";

    // The largest record the reader takes (the service keeps user-data values to this size).
    static constexpr std::size_t maxRecordBytes = 64 * 1024;

    // --- operations
    // Raises the local save version ("SavedDataVersion") by 1 (the save store does it).
    static void AddLocalDataVersion();
    // Writes the local progress to the cloud. Only once the back-end manager has read the
    // player's user data after login: then the local version is raised by 1 and the record is
    // written with it. Otherwise logs "Cannot Upload Data" and changes nothing, so the next
    // login's merge finds the local copy newer and uploads it.
    static void SaveCloudData();
    // Merges the user data read after login. No record: the first one is uploaded. A newer
    // cloud record is copied into the local store; a newer local copy is uploaded. A record that
    // fails any check is logged with the reason and ignored as a whole.
    static void DealPlayFabSavedData(const BackendUserData& resultData);

    // --- the record's text
    // The record of the local progress, carrying `version`.
    static std::string BuildCloudRecord(int version);
    // Checks a record whole. On failure returns nothing and says what was wrong in `error`.
    static std::optional<CloudSaveRecord> ParseCloudRecord(std::string_view text, std::string& error);

private:
    static void ApplyCloudRecord(const CloudSaveRecord& record);
};

} // namespace game
