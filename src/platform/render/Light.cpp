#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace platform {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    Light* best = nullptr;
    for (Light* l : engine->FindObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

void Light::Load(Fields& f) {
    f.GetEnum("lightType", type, {{"Directional", LightType::Directional}}); // "type" names the component
    f.Get("color", color);
    f.GetAtLeast("intensity", intensity, 0);
    f.Get("ambientColor", ambientColor);
    f.Get("groundColor", atmosphere.groundColor);
    f.Get("skyColor", atmosphere.skyColor);
    f.Get("horizonColor", atmosphere.horizonColor);
    f.GetAtLeast("fogStart", atmosphere.fogStart, 0);
    f.GetAtLeast("fogEnd", atmosphere.fogEnd, 0);
    f.GetAtLeast("exposure", atmosphere.exposure, 0);
}

} // namespace platform
