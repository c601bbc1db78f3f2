#include "platform/physics/BoxCollider.h"

#include "platform/object/Fields.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The physics engine needs a solid of some thickness; a flat collider (a floor plane) gets this.
constexpr float kThinnest = 0.005f;
} // namespace

ColliderShape BoxCollider::ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const {
    return BoxShape::FromLocal(center, size, position, rotation, scale);
}

BodyShape BoxCollider::BodyShapeAt(Vector3 scale) const {
    const Vector3 s = Vector3::Scale(size, scale);
    const Vector3 half{std::max(std::fabs(s.x) * 0.5f, kThinnest), std::max(std::fabs(s.y) * 0.5f, kThinnest),
                       std::max(std::fabs(s.z) * 0.5f, kThinnest)};
    return BodyShape::Box(half, Vector3::Scale(center, scale));
}

void BoxCollider::Load(Fields& fields) {
    Collider::Load(fields);
    fields.Get("center", center.forLoad());
    fields.GetAtLeast("size", size.forLoad(), 0);
}

} // namespace platform
