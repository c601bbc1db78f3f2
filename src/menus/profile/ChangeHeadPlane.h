#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"

namespace platform {
class Button;
class GridLayoutGroup;
class Sprite;
} // namespace platform

namespace game {

class HeadIconItem;

// The head picker inside the profile: one cell per head picture, made once and kept. The
// choice is held until the back button, which stores it when it differs from the head in use.
//
// Data: { "type": "ChangeHeadPlane", "_headIconItemPrefab": path of the cell template }
class ChangeHeadPlane : public platform::Component {
public:
    static inline platform::Ref<ChangeHeadPlane> instacne; // the game's own spelling

    platform::Ref<platform::Button> _backBtn;                             // "Button_Back"
    platform::Ref<platform::GridLayoutGroup> _headImageContainer;         // "GridLayoutGroup_HeadImageContainer"
    platform::Ref<HeadIconItem> _headIconItemPrefab;                      // cell template
    std::vector<platform::Ref<HeadIconItem>> _headIconItemList;           // cells made so far, in grid order
    std::vector<std::shared_ptr<const platform::Sprite>> _headSpriteList; // read once on creation
    int _currentHeadIndex = -1;                                           // the head in use when the picker was opened
    int _targetHeadIndex = -1;                                            // the head chosen in the picker

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    void UpdateHeadImageContainer();
    void InitInfo();
    // Makes the cells still missing for the head pictures; never removes any.
    void CreateHeadIconSprite();
    void OnChooseHeadSprite(int index);
    void OnClickClose();
};

} // namespace game
