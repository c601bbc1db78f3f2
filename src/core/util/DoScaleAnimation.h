#pragma once

#include "platform/object/Component.h"
#include "platform/tween/Ease.h"

namespace platform {
class Image;
}

namespace game {

// A pulsing ring: every `invokeTime` seconds a copy of the image of its second child grows from
// scale 1 to `targetScale` while it fades out, over `time` seconds.
class DoScaleAnimation : public platform::Component {
public:
    platform::Ref<platform::Image> createImg;
    float time = 1.5f;
    float alphaNum = 0.5f;
    float targetScale = 1.2f;
    float invokeTime = 1;
    platform::Ease targetEase = platform::Ease::Linear;

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void CreateAnimation();
};

} // namespace game
