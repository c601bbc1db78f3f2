#pragma once

#include <optional>

#include "ads/promotion/PromotionGameInfo.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class Image;
class TweenAnimation;
} // namespace platform

namespace BrindleFramework::Services::Promotion {

// The small rotating promotion icon of a menu screen: the offerable common games in turn, 15 s
// each, with an "ad" badge, a pop-in and the sparkle; a tap opens the game's store page.
class AdsPromotionIcon : public platform::Component {
public:
    platform::Ref<platform::Image> _iconImage;                    // its own image
    platform::Ref<platform::Image> _image_Ads;                    // "Image_Ads": the badge
    platform::Ref<platform::Button> _iconBtn;                     // its own button
    std::optional<game::CommonPromotionGameInfo> _adsMessageItem; // the game shown
    float _updateSpakeTime = 15;                                  // seconds a game stays
    float _nextUpdateTime = 12;                                   // time of the next change
    bool _isStartTiming = false;                                  // the change timer runs
    platform::Ref<platform::TweenAnimation> _tween;               // its own pop-in

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Moves on to the next game, when there is one.
    void UpdateShowMessage();
    void ChangeSprite();
    void OnClickIconBtn();
    // An icon arrived: the first one shows at once.
    void OnIconDownLoad();
};

} // namespace BrindleFramework::Services::Promotion
