#pragma once

#include <vector>

#include "core/ui/UIBaseWindow.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class GridLayoutGroup;
class Image;
} // namespace platform

namespace BrindleFramework::Services::Promotion {

class MoreGameItem;

// The more-games panel (window MoreGame): a scrolling grid with a row for every game of the
// common promotion list that is neither this game nor installed. Opened before the list was
// loaded in the run, it loads it from the cache or the built-in default, and rows appear as the
// icons resolve. With no game to offer the grid stays empty and a loaded banner takes its place.
class MoreGamePlane : public game::UIBaseWindow {
public:
    static inline platform::Ref<MoreGamePlane> Insatance;

    platform::Ref<platform::GameObject> _moreGameItemPrefab;    // "MoreGameItem": the row template, hidden
    platform::Ref<platform::Image> _loadingTips;                // "Image_Loading": while the list is prepared
    std::vector<platform::Ref<MoreGameItem>> _moreGameItemList; // the rows made so far, reused
    platform::Ref<platform::Button> _closeBtn;                  // "Button_Close"
    platform::Ref<platform::GridLayoutGroup> _layOut;           // "Scrollect/viewPoint/AdsGridLayOut"
    platform::Ref<platform::Image> bgLeft;                      // "Image_BG_Left"
    platform::Ref<platform::Image> bgRight;                     // "Image_BG_Right"

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateMoreGameItems();
    // Each half of the background takes (width × 0.5, height).
    void UpdateMoreGameBgSize(float width, float height);
    void OnClickCloseBtn();
};

} // namespace BrindleFramework::Services::Promotion
