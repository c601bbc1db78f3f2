#include "core/config/GameConst.h"

#include <algorithm>

#include "core/boot/LoadingOnces.h"
#include "core/config/GameConfig.h"
#include "core/config/LanguageText.h"
#include "core/save/ArchiveData.h"
#include "platform/engine/Engine.h"

namespace game {
namespace {
std::unique_ptr<GameConst>& Slot() {
    static std::unique_ptr<GameConst> instance;
    return instance;
}
} // namespace

GameConst& GameConst::GetInstance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<GameConst>();
    return *slot;
}

void GameConst::ResetInstance() { Slot().reset(); }

std::string GameConst::GetSceneName() const {
    if (currentMapName == "ChooseMapBtn1") return "Scene1";
    if (currentMapName == "ChooseMapBtn2") return "Scene2";
    if (currentMapName == "ChooseMapBtn3") return "Scene3";
    if (currentMapName == "ChooseMapBtn4") return "Scene4";
    return "Scene1";
}

int GameConst::DownMapIndexUnlockLevelNum(int mapIndex) const {
    int sum = 0;
    for (int i = 1; i < mapIndex; ++i)
        sum += ArchiveData::GetInstance().GetMapLevel("ChooseMapBtn" + std::to_string(i));
    return sum;
}

bool GameConst::CheckIsLocked(int mapIndex) const {
    const int n = ArchiveData::GetInstance().GetIsUnLockedNum("ChooseMapBtn" + std::to_string(mapIndex));
    if (mapIndex <= 4 || n == 1) return false;
    const int sum = DownMapIndexUnlockLevelNum(mapIndex);
    return sum < (GameConfig::eachMapLevelCount * (mapIndex - 1)) / 2;
}

void GameConst::AddWeaponMessageDeci(const WeaponMessage& wm) { weaponMessageDeci.try_emplace(wm.weaponName, wm); }

void GameConst::AddTipsMessage(std::shared_ptr<const TipsMessage> tip) {
    if (std::find(_listTips.begin(), _listTips.end(), tip) == _listTips.end()) _listTips.push_back(std::move(tip));
}

std::string GameConst::GetTipMessage() const {
    if (_listTips.empty()) return "";
    const int index = platform::Engine::Current().random().Range(0, static_cast<int>(_listTips.size()));
    const GameLanguage language = LoadingOnces::DisplayLanguage();
    return LanguageText(*_listTips[static_cast<size_t>(index)], language);
}

} // namespace game
