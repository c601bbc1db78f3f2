#include "menus/leaderboard/LeaderBoardItem.h"

#include <algorithm>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/ui/Widgets.h"
#include "online/BackendManager.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
EventManager& Events() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

void SetText(platform::Text* text, const std::string& value) {
    if (text) text->text = value;
}
} // namespace

int HeadIndexOfPlayer(const std::string& playFabId, int headCount) {
    if (headCount <= 0) return 0;
    if (playFabId.empty()) return 1;
    const unsigned char last = static_cast<unsigned char>(playFabId.back());
    const int v = last >= '0' && last <= '9' ? last - '0' : last;
    const int index = v % headCount;
    return index == 0 ? 1 : index;
}

std::shared_ptr<const platform::Sprite> CountryFlag(const std::string& countryCode) {
    // Codes come from the back-end: only a listed flag name is looked up.
    ResourceManager& resources = ResourceManager::GetInstance();
    const auto& codes = resources.GetCountryCodeList();
    if (std::find(codes.begin(), codes.end(), countryCode) == codes.end()) return nullptr;
    return resources.GetPlayerCountryImg(countryCode);
}

void LeaderBoardItem::Load(platform::Fields& f) {
    f.Get("_firstColor", _firstColor);
    f.Get("_secondColor", _secondColor);
    f.Get("_thirdColor", _thirdColor);
    f.Get("_defaultColor", _defaultColor);
}

void LeaderBoardItem::Awake() { FindWidgets(); }

void LeaderBoardItem::FindWidgets() {
    if (found_) return;
    found_ = true;
    platform::Transform& root = transform();
    _rankNumTxt = FindChild<platform::Text>(root, "Text_Rank");
    _playerNameTxt = FindChild<platform::Text>(root, "Text_Name");
    _rankItemCountTxt = FindChild<platform::Text>(root, "Text_KillNum");
    _rankImg = FindChild<platform::Image>(root, "Image_Rank");
    _headImg = FindChild<platform::Image>(root, "Image_Head");
    _countryImg = FindChild<platform::Image>(root, "Image_Country");
    _selfTipsImg = FindChild<platform::Image>(root, "Image_SelfTips");
    _itemBgImg = GetComponent<platform::Image>();
}

void LeaderBoardItem::OnEnable() {
    Events().AddEventListener(EventStringEnum::OnLeaderboardPlayerInfoChanged, this,
                              &LeaderBoardItem::OnPlayerInfoChanged);
}

void LeaderBoardItem::OnDisable() {
    Events().RemoveEventListener(EventStringEnum::OnLeaderboardPlayerInfoChanged, this,
                                 &LeaderBoardItem::OnPlayerInfoChanged);
}

void LeaderBoardItem::Init(const BackendPlayerInfo& pfpi, int _rank) {
    _playFabPlayerInfo = pfpi;
    _itemRank = _rank;
    UpdatePlayFabInfo();
}

void LeaderBoardItem::UpdatePlayFabInfo() {
    FindWidgets();
    ResourceManager& resources = ResourceManager::GetInstance();
    SetShown(_selfTipsImg.get(), false);
    SetShown(_rankImg.get(), _itemRank <= 3);
    if (_itemRank <= 3 && _rankImg) _rankImg->sprite = resources.GetLeaderBoardRankIMg(_itemRank);

    SetText(_rankNumTxt.get(), std::to_string(_itemRank));
    if (!_playFabPlayerInfo) return;
    const BackendPlayerInfo& info = *_playFabPlayerInfo;
    SetText(_playerNameTxt.get(), info.displayName);
    SetText(_rankItemCountTxt.get(), std::to_string(info._maxRankItemCount));

    BackendManager* backend = BackendManager::GetInstance();
    const bool isSelf = backend && info.playFabId == backend->GetSelfPlayFabId();
    SetShown(_selfTipsImg.get(), isSelf);

    const auto flag = CountryFlag(info.countryCode);
    SetShown(_countryImg.get(), flag != nullptr);
    if (flag && _countryImg) _countryImg->sprite = flag;

    if (platform::Image* bg = _itemBgImg.get()) {
        bg->color = _itemRank == 1   ? _firstColor
                    : _itemRank == 2 ? _secondColor
                    : _itemRank == 3 ? _thirdColor
                                     : _defaultColor;
    }

    if (platform::Image* head = _headImg.get()) {
        if (isSelf) {
            head->sprite = resources.GetHeadSprite(backend->GetHeadIconIndex(false));
        } else if (info.playerHeadSprite) {
            head->sprite = info.playerHeadSprite;
        } else {
            const int heads = static_cast<int>(resources.GetHeadSprites().size());
            head->sprite = resources.GetHeadSprite(HeadIndexOfPlayer(info.playFabId, heads));
        }
    }
}

void LeaderBoardItem::Clear() {
    FindWidgets();
    SetText(_rankNumTxt.get(), "");
    SetText(_playerNameTxt.get(), "");
    SetText(_rankItemCountTxt.get(), "");
}

void LeaderBoardItem::OnPlayerInfoChanged(const BackendPlayerInfo& pfpi) {
    if (!_playFabPlayerInfo || _playFabPlayerInfo->playFabId != pfpi.playFabId) return;
    _playFabPlayerInfo = pfpi;
    UpdatePlayFabInfo();
}

} // namespace game
