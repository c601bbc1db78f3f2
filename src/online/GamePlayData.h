#pragma once

namespace game {

// The cloud save of the player's progress. For now only the local save version, which every
// change of progress raises so that a later merge can tell which copy is newer.
class GamePlayData {
  public:
    // Raises the local save version ("SavedDataVersion") by 1.
    static void AddLocalDataVersion();
};

} // namespace game
