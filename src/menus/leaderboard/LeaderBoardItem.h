#pragma once

#include <memory>
#include <optional>
#include <string>

#include "online/BackendPlayerInfo.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {
class Image;
class Sprite;
class Text;
} // namespace platform

namespace game {

// One row of the leaderboard list: rank, medal, head, flag, name and the board's value. The
// screen copies the row template once per row it needs and reuses the copies.
class LeaderBoardItem : public platform::Component {
public:
    // --- widgets
    platform::Ref<platform::Text> _rankNumTxt;       // "Text_Rank"
    platform::Ref<platform::Text> _playerNameTxt;    // "Text_Name"
    platform::Ref<platform::Text> _rankItemCountTxt; // "Text_KillNum": headshots or kills
    platform::Ref<platform::Image> _rankImg;         // "Image_Rank": the medal of ranks 1 to 3
    platform::Ref<platform::Image> _headImg;         // "Image_Head"
    platform::Ref<platform::Image> _countryImg;      // "Image_Country"
    platform::Ref<platform::Image> _selfTipsImg;     // "Image_SelfTips": marks the player's own row
    platform::Ref<platform::Image> _itemBgImg;       // the row's own image

    // --- state
    int _itemRank = 1;                                                     // the row's 1-based position in the list
    std::optional<BackendPlayerInfo> _playFabPlayerInfo;                   // the row's entry; none until Init
    platform::Color _firstColor, _secondColor, _thirdColor, _defaultColor; // backgrounds of ranks 1, 2, 3, others

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override; // listens for avatar pictures
    void OnDisable() override;

    // Shows `pfpi` at rank `_rank`.
    void Init(const BackendPlayerInfo& pfpi, int _rank);
    // Redraws the row from its entry.
    void UpdatePlayFabInfo();
    // Empties the rank, name and value texts.
    void Clear();
    // "On_OnLeaderboardPlayerInfoChanged": takes the newer entry (its avatar arrived) when it is this row's player.
    void OnPlayerInfoChanged(const BackendPlayerInfo& pfpi);

private:
    void FindWidgets();
    bool found_ = false;
};

// The head picture number of another player, the same on every device: the value of the id's
// last character (a digit's value, else its character code) modulo the number of heads, 1 for 0.
// 0 (the unknown head) when there are no heads; 1 for an empty id.
int HeadIndexOfPlayer(const std::string& playFabId, int headCount);

// The flag of a country code when the catalogue has one ("UnKnown", empty and unlisted codes have none).
std::shared_ptr<const platform::Sprite> CountryFlag(const std::string& countryCode);

} // namespace game
