#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class Camera;
class PlayerEventHub;
class WeaponHandler;

// The scope: on the player's camera, it narrows the camera's field of view to the wielded
// weapon's zoomFieldOfView while the hub's zoom activity is active, and widens it back to the
// field of view the camera had when this woke when it stops, going the whole way in zoomTime
// seconds. While zoomed the wielded weapon's model is hidden (its renderers are switched off;
// its object stays active). The hub's zoom onStart / onStop are the zoom's callbacks.
//
// Data: "zoomTime" (0.15), "hideWeaponWhileZoomed" (true).
class Zoom : public Component {
public:
    // --- data
    float zoomTime = 0.15f;
    bool hideWeaponWhileZoomed = true;

    // --- state
    float baseFieldOfView() const { return baseFieldOfView_; }
    // Where the field of view is going: the scope's while zoomed, else the base.
    float targetFieldOfView() const;
    bool isZoomed() const;
    // How much a look input turns the view now (field of view / base: slower through a scope).
    float lookScale() const;
    // A new unzoomed field of view (the player's setting): the camera takes it at once, or, with
    // the scope in, when the scope comes out.
    void SetBaseFieldOfView(float degrees);

    PlayerEventHub* hub() const;
    WeaponHandler* handler() const;

    void Load(Fields& fields) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ShowWeapon(bool shown);

    Ref<Camera> camera_;
    float baseFieldOfView_ = 60;
    float lastTarget_ = 60;
    float span_ = 0;         // degrees from where the field of view was to the target when it changed
    Ref<GameObject> hidden_; // the weapon object whose renderers are off
};

} // namespace platform
