#include "online/BackendManager.h"

#include <algorithm>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/time/Random.h"
#include "platform/ui/Utf8.h"

namespace game {

std::string NormaliseDisplayName(const std::string& name) {
    if (name.empty()) return "Guest";
    const std::u32string chars = platform::utf8::Decode(name);
    if (chars.size() < 3) return name + "   ";
    if (chars.size() > 20) return platform::utf8::Encode(std::u32string_view(chars).substr(0, 20));
    return name;
}

void BackendManager::Awake() { instance = this; }

void BackendManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

std::string BackendManager::GetSelfPlayFabId() const { return "null"; }

std::string BackendManager::GetSelfDisPlayName() {
    if (selfDisPlayName.empty()) selfDisPlayName = ArchiveData::GetInstance().GetSelfName();
    return selfDisPlayName;
}

void BackendManager::SetSelfName(const std::string& name) {
    selfDisPlayName = name;
    ArchiveData::GetInstance().SetSelfName(name);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
}

void BackendManager::UpdateDisplayName(const std::string& name, bool isMust) {
    if (name == selfDisPlayName && !isMust) return;
    const std::string normalised = NormaliseDisplayName(name);
    SetSelfName(normalised);
    platform::Log::Info("DisPlayName " + normalised);
}

int BackendManager::GetHeadIconIndex(bool isUpdateNum) {
    _headIconIndex = ArchiveData::GetInstance().GetSelfHeadSpriteIndex();
    if (_headIconIndex <= 0) {
        const int count = static_cast<int>(ResourceManager::GetInstance().GetHeadSprites().size());
        _headIconIndex = engine().random().Range(1, count + 1);
        ChangeHeadIconIndex(_headIconIndex);
    } else if (isUpdateNum) {
        ChangeHeadIconIndex(_headIconIndex);
    }
    return _headIconIndex;
}

void BackendManager::ChangeHeadIconIndex(int index) {
    ArchiveData::GetInstance().SetSelfHeadSpriteIndex(index);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
}

void BackendManager::UpdateCurrentGameLeaderboard(int num, bool isHeadShoot) {
    ArchiveData& store = ArchiveData::GetInstance();
    if (isHeadShoot) {
        store.SetHeadshotNum(store.GetHeadshotNum() + num);
    } else {
        store.SetKillNum(store.GetKillNum() + num);
    }
    if (!IsLoginedPlayFab) platform::Log::Warning("UpdatePlayerStatistics: not logged in");
}

void BackendManager::TriggerCustomEvent(const std::string& /*analystics*/) {}

void BackendManager::ClearPlayFabData() {}

void BackendManager::ClientGetUserData(const std::string& /*playFabId*/,
                                       std::function<void(bool, const BackendUserData*)> callBack) {
    if (callBack) callBack(false, nullptr);
}

void BackendManager::GetSelfData() {}

void BackendManager::UpdateUserData_Client(const std::string& /*key*/, const std::string& /*value*/) {}

void BackendManager::DownloadGlobalLeaderBoard() {}
void BackendManager::DownloadSelfCountryLeaderBoard() {}

std::vector<BackendPlayerInfo> BackendManager::GetHeadShotLeadboardInfoList() const {
    return _globalHeadShotLeaderBoardInfos;
}

std::vector<BackendPlayerInfo> BackendManager::GetSelfCountryLeaderBoardInfoList() const {
    return _globalKillLeaderBoardInfos;
}

const BackendPlayerInfo* BackendManager::GetSelfHeadShotRankInfo() const {
    return _selfHeadShotRankInfo ? &*_selfHeadShotRankInfo : nullptr;
}

const BackendPlayerInfo* BackendManager::GetSelfKillRankInfo() const {
    return _selfKillRankInfo ? &*_selfKillRankInfo : nullptr;
}

void BackendManager::ClearLeaderBoardInfo(LeaderBoardType lbt) {
    if (lbt == LeaderBoardType::HeadShot) _globalHeadShotLeaderBoardInfos.clear();
    if (lbt == LeaderBoardType::Kill) _globalKillLeaderBoardInfos.clear();
}

void BackendManager::SetLeaderBoardRows(LeaderBoardType lbt, std::vector<BackendPlayerInfo> rows) {
    std::vector<BackendPlayerInfo>* board = lbt == LeaderBoardType::HeadShot ? &_globalHeadShotLeaderBoardInfos
                                            : lbt == LeaderBoardType::Kill   ? &_globalKillLeaderBoardInfos
                                                                             : nullptr;
    if (!board) return;
    board->clear();
    for (BackendPlayerInfo& row : rows) {
        const bool listed = std::any_of(board->begin(), board->end(),
                                        [&](const BackendPlayerInfo& r) { return r.playFabId == row.playFabId; });
        if (row._rank <= kMaxListedRank && !listed) board->push_back(std::move(row));
    }
}

} // namespace game
