#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"

namespace platform {

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    for (GameObject* go : engine->FindGameObjectsWithTag("MainCamera")) {
        if (auto* c = go->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

void Camera::Load(Fields& f) {
    f.Get("fieldOfView", fieldOfView);
    f.Get("nearClipPlane", nearClipPlane);
    f.Get("farClipPlane", farClipPlane);
    f.Get("depth", depth);
    f.Get("cullingMask", cullingMask);
    f.Get("orthographic", orthographic);
    f.Get("orthographicSize", orthographicSize);
    f.GetEnum("clearFlags", clearFlags,
              {{"Skybox", ClearFlags::Skybox}, {"SolidColor", ClearFlags::SolidColor}, {"Depth", ClearFlags::Depth},
               {"Nothing", ClearFlags::Nothing}});
    f.Get("backgroundColor", backgroundColor);
}

} // namespace platform
