#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class Image;
class TweenAnimation;
} // namespace platform

namespace game {

// The zoom button of the HUD. It shows while a scoped weapon is wielded (that weapon's
// "On_AWM_SELECTED"), pulses for attention for 2 × animationDuration seconds, and toggles the
// kit's zoom when pressed. Only the weapon that showed it can hide it, so a switch from one
// scoped weapon to another keeps it. It keeps the mission manager's IsSniper current.
//
// Data: "animationDuration" (1).
class WeaponZoomBtn : public platform::Component {
public:
    platform::Ref<platform::Button> _zoomBtn;         // the button on its object
    platform::Ref<platform::Image> _zoomImgIcon;      // the icon on its object
    platform::Ref<platform::TweenAnimation> _doScale; // the attention pulse among its children
    float animationDuration = 1;                      // seconds
    bool _isCanZoom = false;                          // the button is shown
    std::string _usedName;                            // the weapon that showed it

    void ShowZoomBtn(bool isShow, const std::string& name);
    void OnClickZoomBtn();

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopAttention();

    platform::InvokeId attentionTimer_ = 0;
};

} // namespace game
