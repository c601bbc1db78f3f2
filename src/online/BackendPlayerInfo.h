#pragma once

#include <string>

namespace game {

// One row of a leaderboard as the game keeps it: whose it is, where it stands and its value.
struct BackendPlayerInfo {
    std::string playFabId;
    std::string displayName;
    std::string countryCode = "UnKnown";
    int _rank = 0;
    int _maxRankItemCount = 0;
};

} // namespace game
