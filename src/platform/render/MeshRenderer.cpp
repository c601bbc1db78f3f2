#include "platform/render/MeshRenderer.h"

#include "platform/object/Fields.h"

namespace platform {

Vector3 MeshRenderer::LocalSize(PrimitiveType mesh) {
    switch (mesh) {
    case PrimitiveType::Box:
        return {1, 1, 1};
    case PrimitiveType::Sphere:
        return {1, 1, 1};
    case PrimitiveType::Capsule:
        return {1, 2, 1};
    case PrimitiveType::Cylinder:
        return {1, 2, 1};
    case PrimitiveType::Plane:
        return {10, 0, 10};
    case PrimitiveType::Quad:
        return {1, 1, 0};
    }
    return {1, 1, 1};
}

std::string_view MeshRenderer::NameOf(PrimitiveType mesh) {
    switch (mesh) {
    case PrimitiveType::Box:
        return "Box";
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "";
}

void MeshRenderer::Load(Fields& f) {
    f.GetEnum("mesh", mesh,
              {{"Box", PrimitiveType::Box},
               {"Sphere", PrimitiveType::Sphere},
               {"Capsule", PrimitiveType::Capsule},
               {"Cylinder", PrimitiveType::Cylinder},
               {"Plane", PrimitiveType::Plane},
               {"Quad", PrimitiveType::Quad}});
    f.Get("color", material_.color);
    f.Get("texture", material_.texture);
    f.Get("emissive", emissive);
    f.Get("castShadows", castShadows);
}

} // namespace platform
