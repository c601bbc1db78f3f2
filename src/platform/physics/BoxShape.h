#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/ShapeRayHit.h"

namespace platform {

// An oriented box in world space.
//
// Shapes are closed: their surface belongs to them. A ray that touches a shape (along a face,
// through an edge or a corner, tangent to a curve) hits it at the touching point, and a sphere
// that touches one overlaps it. A ray whose origin is inside a shape (or on its surface, leaving
// it) hits at distance 0 at the origin with normal = -direction, the convention game engines use
// for queries that start in overlap.
struct BoxShape {
    Vector3 center;
    Quaternion rotation = Quaternion::identity(); // unit
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};        // each >= 0

    // The world box of a box collider: `center` and `size` in the local space of an object at
    // `position`, `rotation`, `scale` (negative scales count by their size).
    static BoxShape FromLocal(Vector3 center, Vector3 size, Vector3 position, Quaternion rotation,
                              Vector3 scale = Vector3::one());

    // Slab test in the box's own frame. `direction` need not be unit; false for a zero direction
    // or a hit beyond `maxDistance`. At an edge or corner the normal is that of the face entered
    // last (x before y before z on exact ties).
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit) const;
    bool OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const;
    // The point of the box nearest to `p` (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    Aabb bounds() const;
};

} // namespace platform
