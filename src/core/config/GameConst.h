#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/config/TipsMessage.h"
#include "core/config/WeaponMessage.h"

namespace game {

// The session's constants: the map and level of the next mission, the kill rewards, the map
// lock rule and the two text tables loaded at boot. Lives for the whole run.
class GameConst {
public:
    static GameConst& GetInstance();
    // Drops the instance (tests start each case from a fresh one).
    static void ResetInstance();

    int enemyMaxCount = 12;
    std::string currentMapName;
    int currentMapLevel = 1;
    int killPerEnemyReward = 150;
    int headShotPerEnemyReward = 300;

    std::string GetSceneName() const;
    bool CheckIsLocked(int mapIndex) const;
    int DownMapIndexUnlockLevelNum(int mapIndex) const;

    void AddWeaponMessageDeci(const WeaponMessage& wm);
    // Records are kept by identity: an equal but separate record is added again.
    void AddTipsMessage(std::shared_ptr<const TipsMessage> tip);
    std::string GetTipMessage() const;

    const std::map<std::string, WeaponMessage>& WeaponMessageDeci() const { return weaponMessageDeci; }
    const std::vector<std::shared_ptr<const TipsMessage>>& ListTips() const { return _listTips; }

private:
    std::map<std::string, WeaponMessage> weaponMessageDeci;
    std::vector<std::shared_ptr<const TipsMessage>> _listTips;
};

} // namespace game
