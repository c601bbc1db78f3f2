#pragma once

#include "platform/physics/Aabb.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CapsuleShape.h"
#include "platform/physics/ShapeRayHit.h"
#include "platform/physics/SphereShape.h"

#include <optional>
#include <string>
#include <variant>

namespace platform {

// The shape of a collider in world space.
using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape>;

bool Raycast(const ColliderShape& shape, Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit);
bool OverlapsSphere(const ColliderShape& shape, Vector3 sphereCenter, float sphereRadius);
Aabb BoundsOf(const ColliderShape& shape);
Vector3 ClosestPoint(const ColliderShape& shape, Vector3 p);

// Whether two shapes are exactly the same (same kind, same numbers).
bool SameShape(const ColliderShape& a, const ColliderShape& b);

// Whether two shapes share at least one point (touching counts).
bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);

// What is wrong with a shape (a coordinate that is not a finite number, a negative size, a
// rotation of zero length), or nothing when it is usable.
std::optional<std::string> ShapeProblem(const ColliderShape& shape);

// The same shape with its rotation made unit length.
ColliderShape Normalized(const ColliderShape& shape);

} // namespace platform
