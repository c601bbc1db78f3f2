#pragma once

#include <map>
#include <memory>
#include <string>

namespace platform {
class Sprite;
}

namespace game {

enum class LeaderBoardType : int { Null = 0, HeadShot = 1, Kill = 2 };

// One row of a leaderboard, or the player's own position on one.
struct BackendPlayerInfo {
    int _rank = -1; // 1-based
    int _maxRankItemCount = 0;
    std::string playFabId;
    std::string countryCode = "CN";
    std::string displayName = "Guest";
    std::shared_ptr<const platform::Sprite> playerHeadSprite; // once downloaded
};

// One entry of a player's user data, as the back-end keeps it.
struct BackendUserDataRecord {
    std::string value;
    std::string permission = "public";
};
using BackendUserData = std::map<std::string, BackendUserDataRecord>;

} // namespace game
