#pragma once

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class Image;
class Slider;
class Sprite;
class Text;
} // namespace platform

namespace game {

// The settings window's look rows for a mouse: the mouse sensitivity slider (a factor on the
// look sensitivity), the invert-Y switch and the field-of-view slider of the unscoped view. Each
// shows the stored value when the window opens and stores a change at once; a new field of view
// is also given to the scope of a mission under way, so it shows behind the window.
//
// Children: "Slider_MouseSensitivity" with "Text_MouseSensitivityValue", "Button_InvertY" with
// "Checkmark_InvertY", "Slider_FieldOfView" with "Text_FieldOfViewValue".
// Data: "_onBgSprite", "_offBgSprite" (the switch's background, on and off).
class MouseSettings : public platform::Component {
public:
    platform::Ref<platform::Slider> _sliderMouseSensitivity;
    platform::Ref<platform::Text> _textMouseSensitivity;
    platform::Ref<platform::Button> _invertYToggle;
    platform::Ref<platform::GameObject> _isOnToggleMark_InvertY;
    platform::Ref<platform::Image> _toggleBottom_InvertY;
    platform::Ref<platform::Slider> _sliderFieldOfView;
    platform::Ref<platform::Text> _textFieldOfView;
    std::shared_ptr<const platform::Sprite> _onBgSprite;
    std::shared_ptr<const platform::Sprite> _offBgSprite;
    bool _isInvertY = false;

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;

    void OnMouseSensitivityChanged(float value);
    void OnInvertYChanged(bool isOn);
    void OnFieldOfViewChanged(float degrees);

private:
    void ShowInvertY();
};

} // namespace game
