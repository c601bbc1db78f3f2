#include "platform/kits/fps/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace platform {
namespace {
constexpr float kFaintest = 1e-4f; // below this the shake is over
}

void CameraShake::Load(Fields& f) {
    f.Get("positionAmplitude", positionAmplitude);
    f.Get("angleAmplitude", angleAmplitude);
    f.GetAbove("halfLife", halfLife, 0);
    f.GetAtLeast("maxStrength", maxStrength, 0);
}

void CameraShake::Shake(float strength) {
    if (!std::isfinite(strength) || strength <= 0) return;
    strength_ = std::min(strength_ + strength, maxStrength);
}

void CameraShake::Stop() {
    strength_ = 0;
    RemoveOffset();
}

void CameraShake::RemoveOffset() {
    Transform& t = transform();
    if (t.localPosition() == writtenPosition_) t.SetLocalPosition(t.localPosition() - positionOffset_);
    if (t.localRotation() == writtenRotation_) t.SetLocalRotation(t.localRotation() * rotationOffset_.inverse());
    positionOffset_ = Vector3::zero();
    rotationOffset_ = Quaternion::identity();
}

void CameraShake::LateUpdate() {
    RemoveOffset();
    if (strength_ <= 0) return;
    Random& random = engine().random();
    auto draw = [&random] { return random.Range(-1.0f, 1.0f); };
    positionOffset_ = Vector3{draw(), draw(), draw()} * (strength_ * positionAmplitude);
    rotationOffset_ = Quaternion::Euler(draw() * strength_ * angleAmplitude, draw() * strength_ * angleAmplitude, 0);
    Transform& t = transform();
    t.SetLocalPosition(t.localPosition() + positionOffset_);
    t.SetLocalRotation(t.localRotation() * rotationOffset_);
    writtenPosition_ = t.localPosition();
    writtenRotation_ = t.localRotation();
    strength_ *= std::pow(0.5f, engine().time().deltaTime / halfLife);
    if (strength_ < kFaintest) strength_ = 0;
}

void CameraShake::OnDisable() { Stop(); }

} // namespace platform
