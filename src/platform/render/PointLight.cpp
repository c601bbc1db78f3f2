#include "platform/render/PointLight.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace platform {

float PointLight::Fade(float age, float duration) {
    if (!(duration > 0) || age < 0 || age >= duration) return 0;
    const float left = 1 - age / duration;
    return left * left;
}

void PointLight::Load(Fields& f) {
    f.Get("color", color);
    f.GetAtLeast("intensity", intensity, 0);
    f.GetAtLeast("range", range, 0);
    f.GetAtLeast("duration", duration, 0);
    f.Get("destroyWhenDone", destroyWhenDone);
}

void PointLight::OnEnable() { startedAt_ = engine().time().time; }

void PointLight::Update() {
    if (destroyWhenDone && engine().time().time - startedAt_ >= duration) engine().Destroy(&gameObject());
}

} // namespace platform
