#pragma once

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {
class Image;
class Sprite;
class Text;
class Toggle;
} // namespace platform

namespace game {

// One level of the level grid, made from the toggle template "Map/Toggle_Map". A level beyond
// the one reached is greyed and takes no taps; the toggle that is on is the next mission's level.
//
// Data (on the template): "_unlockLevelTxtColor", "_lockedLevelTxtColor", "_lockedBgSprite",
// "_unlockedBgSprite", "_lockedStarSprite", "_unlockedStarSprite", "_starImageList".
class MapLevelToggle : public platform::Component {
public:
    platform::Ref<platform::Toggle> _mapToggle; // the toggle on this object
    platform::Ref<platform::Image> _toggleBg;   // child "Image_BG"
    platform::Ref<platform::Image> _starImg;    // child "Image_Star"
    platform::Ref<platform::Text> _mapLevel;    // child "Text_Level"
    platform::Color _unlockLevelTxtColor = platform::Color::white();
    platform::Color _lockedLevelTxtColor{0.6f, 0.6f, 0.6f, 1};
    std::shared_ptr<const platform::Sprite> _lockedBgSprite;
    std::shared_ptr<const platform::Sprite> _unlockedBgSprite;
    std::shared_ptr<const platform::Sprite> _lockedStarSprite;
    std::shared_ptr<const platform::Sprite> _unlockedStarSprite;
    int _mapLevelIndex = 0; // the level number, from 1
    std::vector<platform::Ref<platform::Image>> _starImageList;

    int MapLevelIndex() const { return _mapLevelIndex; }
    void SetMapLevelIndex(int level) { _mapLevelIndex = level; }

    void Load(platform::Fields& fields) override;
    void Awake() override;

    // The design's write-only `isOn`: switching the toggle on first makes its level the next
    // mission's level.
    void isOn(bool value);
    // Paints the toggle for a map whose highest playable level is `nowMapIndex`; its label reads
    // "<map number>-<level>".
    void SetMapNowLevel(int nowMapIndex, int mapLevel);
    void OnToggleValueChanged(bool isOn);
};

} // namespace game
