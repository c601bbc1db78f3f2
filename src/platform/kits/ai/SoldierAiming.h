#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

// Where a soldier aims and how it turns to it. While aiming it turns its soldier (the root) about
// the vertical axis toward the aim point at turnSpeed. The aim point follows the target's chest
// (its position plus targetOffset): an ordinary soldier tracks it with a lag (trackingLag
// seconds), so a running target is aimed behind; a high-quality one turns faster
// (highQualityTurnFactor), tracks without lag and leads the target by its velocity over leadTime,
// and its gun spreads less (spreadFactor).
//
// Data: "target" (object path; default: the object tagged targetTag, looked up while none is
// set), "targetTag" ("Player"), "targetOffset" ([0, 1.2, 0]), "turnSpeed" (180 degrees/s),
// "highQuality" (false), "highQualityTurnFactor" (2), "trackingLag" (0.3 s), "leadTime" (0.15 s),
// "highQualitySpread" (0.5).
//
// While aiming it holds the soldier's navigation agent from turning the soldier (the agent's
// updateRotation is switched off, and given back when aiming stops).
class SoldierAiming : public Component {
public:
    // --- data
    Ref<GameObject> target;
    std::string targetTag = "Player";
    Vector3 targetOffset{0, 1.2f, 0}; // the chest above the target's origin
    float turnSpeed = 180;
    bool highQuality = false;
    float highQualityTurnFactor = 2;
    float trackingLag = 0.3f;
    float leadTime = 0.15f;
    float highQualitySpread = 0.5f;

    // --- aiming
    void SetAiming(bool aiming) { aiming_ = aiming; }
    bool isAiming() const { return aiming_ && enabled(); }
    // The target (found by tag when none is set), or nullptr.
    GameObject* GetTarget();
    // The target's chest as it is now.
    Vector3 TargetPoint() const;
    // Where the soldier aims: the tracked (and, in high quality, led) target point.
    Vector3 AimPoint() const { return aimPoint_; }
    bool hasAimPoint() const { return hasAimPoint_; }
    // Degrees between where the soldier faces and the aim point, seen from above.
    float AimError() const;
    // Multiplies a gun's inaccuracy: 1, or highQualitySpread in high quality.
    float spreadFactor() const { return highQuality ? highQualitySpread : 1.0f; }
    float effectiveTurnSpeed() const { return highQuality ? turnSpeed * highQualityTurnFactor : turnSpeed; }

    void Load(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Track(float dt);
    void HoldAgent(bool hold);

    bool aiming_ = false;
    bool hasAimPoint_ = false;
    Vector3 aimPoint_;
    Vector3 lastTargetPoint_;
    Vector3 targetVelocity_;
    bool holdingAgent_ = false;
    bool agentTurned_ = true; // the agent's own updateRotation while held
};

} // namespace platform
