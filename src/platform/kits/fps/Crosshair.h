#pragma once

#include <vector>

#include "platform/kits/CallbackList.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class Camera;
class Collider;
class PlayerController;

// Told by a Crosshair when the enemy under it changes (nullptr: none any more). Components that
// implement it on the crosshair's object or below it are told; so are onTrackedEnemyChanged's
// callbacks.
class ICrosshairListener {
public:
    virtual ~ICrosshairListener() = default;
    virtual void OnTrackedEnemyChanged(Transform* enemy) = 0;
};

// The aiming crosshair's enemy check. Every LateUpdate it casts a ray of `range` metres from the
// centre of the camera along its view on rayMask; when the first collider struck lies on a layer
// of enemyMask, that collider's transform is the tracked enemy.
//
// With assisted targeting on and no enemy under the crosshair, the enemy collider (on
// enemyMask, in sight) whose nearest point lies closest to the line of sight, and within
// assistedTargetingRadius metres of it, pulls the view towards its centre by up to assistSpeed
// degrees a second, through the player's controller.
//
// The crosshair may sit on the HUD: its camera is "camera", else the main camera, else the
// first camera under its own object.
//
// Data: "camera" (path), "range" (200), "rayMask" (FpsLayers::kShotMask), "enemyMask"
// (FpsLayers::kEnemyMask), "assistedTargeting" (false), "assistedTargetingRadius" (1),
// "assistSpeed" (20).
class Crosshair : public Component {
public:
    // --- data
    float range = 200;
    int rayMask;
    int enemyMask;
    bool assistedTargeting = false;
    float assistedTargetingRadius = 1;
    float assistSpeed = 20;

    // --- state
    Transform* trackedEnemy() const;
    // The collider the assist pulls towards this frame, if any.
    Collider* assistTarget() const { return assistTarget_.get(); }
    Camera* camera() const;

    CallbackList<Transform*> onTrackedEnemyChanged;

    // Runs the check now (LateUpdate does it every frame).
    void Check();

    Crosshair();
    void Load(Fields& fields) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Track(Collider* enemy);
    void Assist(const Camera& camera);
    PlayerController* controller(const Camera& camera) const;

    Ref<Camera> camera_;
    Ref<GameObject> tracked_; // the object of the enemy collider under the crosshair
    Ref<Collider> assistTarget_;
    std::vector<Collider*> inRange_; // kept between checks so that assisting does not allocate
};

} // namespace platform
