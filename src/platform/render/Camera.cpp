#include "platform/render/Camera.h"

#include <algorithm>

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

std::vector<Camera*> Camera::allCameras() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return {};
    std::vector<Camera*> cameras = engine->FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aTexture = a->targetTexture != nullptr;
        const bool bTexture = b->targetTexture != nullptr;
        if (aTexture != bTexture) return aTexture;
        return a->depth < b->depth;
    });
    return cameras;
}

bool Camera::DrawsLayer(int layer) const {
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(cullingMask) >> layer) & 1u;
}

bool Camera::Draws(const GameObject& object) const { return DrawsLayer(object.layer()); }

void Camera::Load(Fields& f) {
    // A field of view that is not flat.
    f.GetAbove("fieldOfView", fieldOfView, 0);
    f.RequireBelow("fieldOfView", fieldOfView, 180);
    f.Get("nearClipPlane", nearClipPlane);
    f.Get("farClipPlane", farClipPlane);
    f.Get("depth", depth);
    f.Get("cullingMask", cullingMask);
    f.Get("orthographic", orthographic);
    f.GetAbove("orthographicSize", orthographicSize, 0);
    f.GetEnum("clearFlags", clearFlags,
              {{"Skybox", ClearFlags::Skybox},
               {"SolidColor", ClearFlags::SolidColor},
               {"Depth", ClearFlags::Depth},
               {"Nothing", ClearFlags::Nothing}});
    f.Get("backgroundColor", backgroundColor);
    if (const nlohmann::json* t = f.Raw("targetTexture"); t && !t->is_null()) {
        auto size = [&](const char* key) {
            auto it = t->find(key);
            if (it == t->end() || !it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 8192) {
                f.Fail("targetTexture", std::string("\"") + key + "\" must be a whole number of pixels, 1 to 8192");
            }
            return it->get<int>();
        };
        if (!t->is_object()) f.Fail("targetTexture", "expected { \"width\": W, \"height\": H }");
        for (const auto& [k, v] : t->items()) {
            if (k != "width" && k != "height") f.Fail("targetTexture", "unknown key \"" + k + "\"");
        }
        targetTexture = std::make_shared<RenderTexture>(size("width"), size("height"));
    }
    // A view needs a depth range in front of it.
    if (!orthographic) f.RequireAbove("nearClipPlane", nearClipPlane, 0);
    f.RequireAbove("farClipPlane", farClipPlane, nearClipPlane, "nearClipPlane");
}

} // namespace platform
