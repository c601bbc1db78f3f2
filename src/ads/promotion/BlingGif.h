#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Image;
class Sprite;
} // namespace platform

namespace game {

// The sparkle drawn over the rotating promotion icon: the frames of "BlingBling/" in name
// order, one every 0.1 s, shown while "ON_Promotion_Ads_On" says a game is shown.
class BlingGif : public platform::Component {
public:
    static inline platform::Ref<BlingGif> instance;

    platform::Ref<platform::Image> _blingImage; // its own image
    bool _isBlingBling = false;                 // animating
    float _eachWaitingTime = 0.1f;              // seconds a frame
    float _nextChangeTime = 0;
    int _gifIndex = 0;
    std::vector<std::shared_ptr<const platform::Sprite>> _gifSpriteList; // the frames
    bool _isDisable = false;                                             // set when disabled

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // "ON_Promotion_Ads_On": shows and runs the sparkle, or stops and hides it.
    void BlingBling(bool isLoadOk);
};

} // namespace game
