#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/EventSystem.h"

namespace platform {
class Camera;
class RawImage;
class RenderTexture;
class Transform;
} // namespace platform

namespace game {

// The turning 3D preview of a weapon: a rig far from the scene films the weapon's preview model
// into a picture that the raw image "RawImage_UIWeapon" shows. The model turns by itself and
// can be turned by dragging the picture.
class RotateModel : public platform::Component,
                    public platform::IBeginDragHandler,
                    public platform::IDragHandler,
                    public platform::IEndDragHandler {
public:
    // Objects are held by a weak reference (a transform cannot be): the model and the rig.
    platform::Ref<platform::GameObject> _target;            // the model shown
    platform::Ref<platform::RawImage> _targetShowRawImg;    // "RawImage_UIWeapon"
    platform::Ref<platform::GameObject> _targetTransParent; // the preview rig
    platform::Ref<platform::Camera> _targetCamera;
    std::shared_ptr<const platform::RenderTexture> _cameraRenderTexture;
    float _selfRotateSpeed = 10;
    float _dragRotateSpeed = 1;
    bool _isCanSelfRotate = true;
    platform::Vector3 _targetScale{1, 1, 1};
    platform::Vector3 _targetEulerAngles{0, 0, 0};
    std::map<std::string, platform::Ref<platform::GameObject>> _targetDictionary; // weapon name -> its model

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Shows the preview model of the named weapon, made on first use and kept.
    void SetTargetTransform(const std::string& weaponName);

    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;

private:
    // The preview rig, made on first use at its place far from the scene.
    platform::Transform* Rig();
};

} // namespace game
