#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class Image;
} // namespace platform

namespace game {

// The scope overlay: a scope image twice as wide as the screen is high, with four black frames
// around it, shown exactly while the kit's zoom is on ("On_AWM_ZOOM_SELECTED"). Each shot of the
// scoped rifle ("On_Weapon_Fired") kicks the image up briefly. It keeps the mission manager's
// IsSniperZoom current.
class WeaponZoom : public platform::Component {
public:
    static constexpr float kKickScaleY = 1.05f;
    static constexpr float kKickHeight = 20;
    static constexpr float kKickTime = 0.1f;

    platform::Ref<platform::Image> _zoomImg;        // the scope image on its object
    platform::Ref<platform::Image> _leftFrameImg;   // "Image_Left"
    platform::Ref<platform::Image> _rightFrameImg;  // "Image_Right"
    platform::Ref<platform::Image> _topFrameImg;    // "Image_Top"
    platform::Ref<platform::Image> _bottomFrameImg; // "Image_Bottom"
    bool _isZooming = false;
    platform::Tween _doScaleY; // the running kick, if any

    void OnZoom(bool isZoom);
    void OnWeaponFired();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void KillKick();

    platform::Tween kickMove_;
};

} // namespace game
