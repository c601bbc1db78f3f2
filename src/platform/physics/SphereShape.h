#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/ShapeRayHit.h"

namespace platform {

// A sphere in world space. Closed, with the inside convention of BoxShape.
struct SphereShape {
    Vector3 center;
    float radius = 0.5f; // >= 0

    // The world sphere of a sphere collider on an object at `position`, `rotation`, `scale`: the
    // radius grows with the largest scale axis, so the sphere stays round.
    static SphereShape FromLocal(Vector3 center, float radius, Vector3 position, Quaternion rotation,
                                 Vector3 scale = Vector3::one());

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit) const;
    bool OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const;
    Vector3 ClosestPoint(Vector3 p) const;
    Aabb bounds() const;
};

} // namespace platform
