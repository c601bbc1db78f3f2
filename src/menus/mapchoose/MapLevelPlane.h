#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads/promotion/PromotionGameInfo.h"

#include "platform/object/Component.h"
#include "platform/object/Template.h"

namespace platform {
class Button;
class GridLayoutGroup;
class Image;
class RawImage;
class RectTransform;
class Text;
class ToggleGroup;
} // namespace platform

namespace game {

class MapChooseBtn;
class MapLevelToggle;

// The map and level panel of the main menu (its child "MapLevelChoose"): the map column, the
// level grid of the chosen map up to the level reached, and the lock panel of a locked map with
// its unlock by video.
//
// Data: "_recommentedImg" (path of a raw image), "_recommentedImgBtn" (path of a button).
class MapLevelPlane : public platform::Component {
public:
    static inline platform::Ref<MapLevelPlane> instance; // the one created last

    // --- levels and maps
    int _eachMapLevel = 20;                                   // replaced on creation by GameConfig::eachMapLevelCount
    std::vector<platform::Ref<MapChooseBtn>> _mapList;        // the map buttons under "MapGrid"
    std::vector<platform::Ref<MapLevelToggle>> _mapLevelList; // level 1 first
    platform::TemplateRef _levelTogglePrefab;

    // --- widgets
    platform::Ref<platform::GameObject> _lockTipsPlane;      // "LevelLockedTips"
    platform::Ref<platform::Image> _silderFillAmount;        // "Image_SilderFillAmount"
    platform::Ref<platform::Text> _starTxtFillAmountNum;     // "Text_FillAmount"
    platform::Ref<platform::Button> _watchBtn;               // "Button_WatchAds"
    platform::Ref<platform::GridLayoutGroup> _mapLevelGrid;  // "MapLevelGrid", holding the toggle group
    platform::Ref<platform::GridLayoutGroup> _mapButtonGrid; // "MapGrid"
    platform::Ref<platform::RectTransform> _mapContent;      // "MapLevelContent": the middle column
    platform::Ref<platform::RectTransform> _leftContent;     // "LeftContent": the left column
    platform::Ref<platform::RawImage> _recommentedImg;
    platform::Ref<platform::Button> _recommentedImgBtn;
    platform::Ref<platform::Button> _moreGameBtn; // "Button_MoreGame", shown when the more-games window exists

    // --- layout
    float middleLevelToRightPixelUnit = -35;
    float screenWidth = 1334; // set by the menu before the panel opens
    float _initScreenWidth = 1334;
    bool _isChangedWidth = false;

    // --- choice
    std::string _oldChooseMapName = "null";
    std::string _buyMapName;
    std::optional<HighlyPromotionGameInfo> adhrm; // the recommended game shown

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Applies a chosen map (number `mapBgiLevel`): its level grid and, when locked, the lock panel.
    void OnChooseMap(const std::string& mapName, int mapBgiLevel, bool isLocked);
    void SetMapGridPosition(int mapIndex);
    void DealMiddleContent();

    // --- the recommended game of the left column
    void ShowLeftContentPromotion();
    void ShowAdHighlyRecommented();
    void UpdateRecommentedMessage(const HighlyPromotionGameInfo& game);
    // A weighted draw over the entries' show weights: the index whose running sum first reaches
    // a draw from 1 to the total, looking at the first 8 entries; -1 when none does.
    static int GetShowIndex(const std::vector<int>& showWeights);
    void OnClickOpenBtn();
    void OnclickMoreGameBtn();

    // --- unlock by video
    void OnClickWatchBtn();
    void UnlockMap();

private:
    void CreateLevelToggles();
    void ApplyStoredMapChoice();
    void ShowLockTips(int mapIndex);

    platform::Ref<platform::ToggleGroup> _levelToggleGroup;
};

} // namespace game
