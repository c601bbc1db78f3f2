#include "platform/physics/SphereCollider.h"

#include "platform/object/Fields.h"

#include <algorithm>
#include <cmath>

namespace platform {

ColliderShape SphereCollider::ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const {
    return SphereShape::FromLocal(center, radius, position, rotation, scale);
}

BodyShape SphereCollider::BodyShapeAt(Vector3 scale) const {
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return BodyShape::Sphere(std::max(std::fabs(radius) * s, 0.005f), Vector3::Scale(center, scale));
}

void SphereCollider::Load(Fields& fields) {
    Collider::Load(fields);
    fields.Get("center", center.forLoad());
    fields.GetAtLeast("radius", radius.forLoad(), 0);
}

} // namespace platform
