#include "platform/physics/CapsuleCollider.h"

#include "platform/object/Fields.h"

#include <algorithm>
#include <cmath>

namespace platform {

CapsuleDirection CapsuleCollider::axis() const {
    // Set from code to something else, the capsule stands up.
    return direction == 0 ? CapsuleDirection::X : direction == 2 ? CapsuleDirection::Z : CapsuleDirection::Y;
}

ColliderShape CapsuleCollider::ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const {
    return CapsuleShape::FromLocal(center, radius, height, axis(), position, rotation, scale);
}

BodyShape CapsuleCollider::BodyShapeAt(Vector3 scale) const {
    const int along = static_cast<int>(axis());
    const float across = std::max(std::fabs(scale[(along + 1) % 3]), std::fabs(scale[(along + 2) % 3]));
    return BodyShape::Capsule(std::max(std::fabs(radius) * across, 0.005f), std::fabs(height * scale[along]), axis(),
                              Vector3::Scale(center, scale));
}

void CapsuleCollider::Load(Fields& fields) {
    Collider::Load(fields);
    fields.Get("center", center.forLoad());
    fields.GetAtLeast("radius", radius.forLoad(), 0);
    fields.GetAtLeast("height", height.forLoad(), 0);
    fields.Get("direction", direction.forLoad());
    if (direction < 0 || direction > 2) fields.Fail("direction", "must be 0 (X), 1 (Y) or 2 (Z)");
}

} // namespace platform
