/*
 * Shows a weapon model in a UI image by filming it with a separate camera that draws into a shared
 * texture. Awake puts that texture on the image, and Rig makes the camera setup on first need and
 * keeps it for later. SetTargetTransform selects the model by weapon name, making each one once
 * and then only switching it on and off. Update turns the chosen model, and a drag takes over the
 * turning until it ends.
 */
#include "menus/shop/RotateModel.h"

#include <cmath>

#include "core/resources/ResourceManager.h"
#include "core/util/GameUtility.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Fields.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RawImage.h"

namespace game {
namespace {
// Far from every map, so the preview's camera films the weapon alone.
constexpr platform::Vector3 kRigPosition{3000, 0, 0};
constexpr const char* kCameraName = "Camera_UIWeapon";
} // namespace

void RotateModel::Load(platform::Fields& f) {
    f.Get("_selfRotateSpeed", _selfRotateSpeed);
    f.Get("_dragRotateSpeed", _dragRotateSpeed);
    f.Get("_isCanSelfRotate", _isCanSelfRotate);
    f.Get("_targetScale", _targetScale);
    f.Get("_targetEulerAngles", _targetEulerAngles);
}

void RotateModel::Awake() {
    _targetShowRawImg = GameUtility::FindDeepChild<platform::RawImage>(transform(), "RawImage_UIWeapon");
    _cameraRenderTexture = ResourceManager::GetInstance().GetUIWeaponRendertexture();
    if (_targetShowRawImg) _targetShowRawImg->texture = _cameraRenderTexture;
}

void RotateModel::OnEnable() {
    if (platform::Transform* rig = Rig()) rig->gameObject().SetActive(true);
}

// Returns the kept rig or makes it. Awake must have fetched the texture by then, because the
// camera is given it only here, when the rig is made. A failed attempt keeps nothing, so the next
// call tries again.
platform::Transform* RotateModel::Rig() {
    if (_targetTransParent) return &_targetTransParent->transform();
    auto rig = ResourceManager::GetInstance().Get3DModelCamera();
    platform::GameObject* made = rig ? engine().Instantiate(*rig) : nullptr;
    if (!made) {
        platform::Log::Error("the weapon preview has no rig (3DModelCalmera/3DModelCalmera)");
        return nullptr;
    }
    platform::Transform& t = made->transform();
    t.SetLocalScale({1, 1, 1});
    t.SetRotation(platform::Quaternion::identity());
    t.SetPosition(kRigPosition);
    _targetTransParent = made;
    _targetCamera = GameUtility::FindDeepChild<platform::Camera>(t, kCameraName);
    if (_targetCamera) _targetCamera->targetTexture = _cameraRenderTexture;
    return &t;
}

void RotateModel::Update() {
    if (!_isCanSelfRotate || !_target) return;
    platform::Transform& t = _target->transform();
    // Scaled by the frame time to turn at the same pace at any frame rate: a speed of 30 over a
    // 0.02 second frame gives an angle of 0.6.
    const float angle = _selfRotateSpeed * engine().time().deltaTime;
    t.SetRotation(platform::Quaternion::AngleAxis(angle, platform::Vector3::up()) * t.rotation());
}

void RotateModel::OnDisable() {
    if (_target) _target->SetActive(false);
    // The target must be forgotten, not just hidden: SetTargetTransform returns early for the
    // current target, so asking for the same weapon after reopening would otherwise leave it
    // switched off.
    _target.reset();
    if (_targetTransParent) _targetTransParent->SetActive(false);
}

void RotateModel::SetTargetTransform(const std::string& weaponName) {
    platform::Log::Info(weaponName);
    platform::GameObject* model = nullptr;
    if (auto it = _targetDictionary.find(weaponName); it != _targetDictionary.end()) model = it->second.get();
    // An entry whose object is gone counts as missing too, and the model is made anew and put back
    // under its name.
    if (!model) {
        platform::Transform* rig = Rig();
        auto preview = ResourceManager::GetInstance().GetUIWeaponItem(weaponName);
        model = rig && preview ? engine().Instantiate(*preview, rig) : nullptr;
        if (!model) {
            platform::Log::Warning("no preview model UIWeapon/" + weaponName);
            // The earlier target stays on show when no model can be made.
            return;
        }
        platform::Transform& t = model->transform();
        t.SetLocalScale(_targetScale);
        t.SetLocalRotation(platform::Quaternion::Euler(_targetEulerAngles));
        t.SetLocalPosition({0, 0, 0});
        model->SetName(weaponName);
        _targetDictionary[weaponName] = model;
    }
    if (model == _target.get()) return;
    if (_target) _target->SetActive(false);
    model->SetActive(true);
    _target = model;
}

void RotateModel::OnBeginDrag(platform::PointerEventData&) { _isCanSelfRotate = false; }

void RotateModel::OnDrag(platform::PointerEventData& e) {
    if (!_target) return;
    platform::Transform& t = _target->transform();
    // Moving right gives a negative angle: with a speed of 2, a step of 10 turns the model by -10.
    const float angle = _dragRotateSpeed * (e.delta.x * -0.5f);
    t.SetLocalRotation(platform::Quaternion::AngleAxis(angle, platform::Vector3::up()) * t.localRotation());
    // The model keeps turning the way it was last dragged.
    _selfRotateSpeed = e.delta.x > 0 ? -std::abs(_selfRotateSpeed) : std::abs(_selfRotateSpeed);
}

void RotateModel::OnEndDrag(platform::PointerEventData&) { _isCanSelfRotate = true; }

} // namespace game
