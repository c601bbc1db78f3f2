#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/ShapeRayHit.h"

namespace platform {

// The local axis a capsule collider runs along; the values are the axis indices data files use.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// A capsule in world space: every point within `radius` of the segment point0-point1 (a cylinder
// with a hemisphere on each end). Closed, with the inside convention of BoxShape.
struct CapsuleShape {
    Vector3 point0;
    Vector3 point1;
    float radius = 0.5f; // >= 0

    // The world capsule of a capsule collider: `height` is the full length including both caps,
    // along `direction` of the local space of an object at `position`, `rotation`, `scale`. A
    // height below twice the radius leaves a sphere. The radius grows with the larger of the two
    // scale axes across the capsule, the height with the scale along it.
    static CapsuleShape FromLocal(Vector3 center, float radius, float height, CapsuleDirection direction,
                                  Vector3 position, Quaternion rotation, Vector3 scale = Vector3::one());

    // Closed form for the cylinder and the two end spheres.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit) const;
    bool OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const;
    Vector3 ClosestPoint(Vector3 p) const;
    Aabb bounds() const;
};

} // namespace platform
