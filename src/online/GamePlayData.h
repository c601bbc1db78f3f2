#pragma once

namespace game {

// The cloud save of the player's progress. For now the local save version, which every change of
// progress raises so that a later merge can tell which copy is newer, and the upload, which
// needs a back-end session (none exists yet).
class GamePlayData {
public:
    // Raises the local save version ("SavedDataVersion") by 1 (the save store does it).
    static void AddLocalDataVersion();
    // Writes the local progress to the cloud. With no back-end session it logs
    // "Cannot Upload Data" and changes nothing; the local version stays as it is, so the next
    // login's merge finds the local copy newer and uploads it.
    static void SaveCloudData();
};

} // namespace game
