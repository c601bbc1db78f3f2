#pragma once

#include "platform/object/Component.h"

namespace platform {
class Slider;
class Text;
} // namespace platform

namespace game {

// The look-sensitivity slider: shows and stores the sensitivity and tells the mission.
class SensivitySlider : public platform::Component {
public:
    platform::Ref<platform::Slider> _sliderSensivity;
    platform::Ref<platform::Text> _textSensitivity;

    void Awake() override;
    void OnEnable() override;
    void OnSliderValueChanged(float value);
};

} // namespace game
