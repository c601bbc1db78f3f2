#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

// Shakes the object it sits on (the player's camera) around its resting local placement. Each
// Shake adds to the strength, which then halves every `halfLife` seconds of scaled time; while it
// lasts the camera is moved by up to strength × positionAmplitude metres and turned by up to
// strength × angleAmplitude degrees, in random directions from the engine's random source.
// Whatever else moves the camera locally is kept: the shake only adds its own offset, and a
// camera placed anew by someone else since the last frame is taken as it is.
//
// Data: "positionAmplitude" (0.1), "angleAmplitude" (6), "halfLife" (0.08), "maxStrength" (1).
class CameraShake : public Component {
public:
    // --- data
    float positionAmplitude = 0.1f; // metres per unit of strength
    float angleAmplitude = 6.0f;    // degrees per unit of strength
    float halfLife = 0.08f;         // seconds for the strength to halve
    float maxStrength = 1.0f;       // shakes add up to this

    // --- shaking
    void Shake(float strength);
    void Stop();
    float strength() const { return strength_; }
    bool isShaking() const { return strength_ > 0; }

    void Load(Fields& fields) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void RemoveOffset();

    float strength_ = 0;
    Vector3 positionOffset_;
    Quaternion rotationOffset_ = Quaternion::identity();
    Vector3 writtenPosition_;    // the local placement the last shake left, to tell whether
    Quaternion writtenRotation_; // someone else has placed the camera since
};

} // namespace platform
