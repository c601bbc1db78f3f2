#pragma once

#include "platform/object/Component.h"

namespace platform {
class Image;
}

namespace game {

// A blinking arrow: every half second its image turns bright or dim, starting with dim when
// `isToUnOpaque`, bright otherwise.
//
// Data: "isToUnOpaque".
class ArrowColor : public platform::Component {
public:
    static constexpr float kPeriod = 0.5f;

    bool isToUnOpaque = false;
    platform::Ref<platform::Image> _changeColorImg; // the image on this object
    int _changeTimes = 0;

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The colour of blink number `changeTimes` (0 first).
    bool IsDim(int changeTimes) const;
    void ChangeColor();
};

} // namespace game
