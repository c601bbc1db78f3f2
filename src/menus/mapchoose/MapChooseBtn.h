#pragma once

#include <string>

#include "platform/object/Component.h"

namespace platform {
class Button;
class Image;
} // namespace platform

namespace game {

// One map of the map column. Its object name is the map's name ("ChooseMapBtn2"), which is
// also the store key of the level reached on it. While enabled it follows the selected map and
// the unlocks, and the selected button announces its map with "ON_CHOOSE_MAP_EVENT".
//
// Data: "mapIndex" (the map number, 1 when not set), "lockedImg" (path of an optional lock
// badge image).
class MapChooseBtn : public platform::Component {
public:
    int mapIndex = 1;
    bool _isLocked = false;
    platform::Ref<platform::Image> lockedImg;    // optional lock badge
    platform::Ref<platform::Image> _mapNameImg;  // child "MapName"
    platform::Ref<platform::Image> _selectedImg; // child "Image_Selected"
    platform::Ref<platform::Button> _mapbtn;     // the button on this object
    bool _isSelected = false;
    std::string _mapName; // the object's name, read on creation

    // The object's current name.
    const std::string& Mapname() const;

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClickMapBtn();
    void OnSelectedMapChanged(const std::string& mapName);
    void CheckIsLocked();
};

} // namespace game
