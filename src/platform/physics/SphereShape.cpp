#include "platform/physics/SphereShape.h"

#include "platform/physics/DVec3.h"

#include <algorithm>
#include <cmath>

namespace platform {

SphereShape SphereShape::FromLocal(Vector3 center, float radius, Vector3 position, Quaternion rotation, Vector3 scale) {
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return {position + rotation * Vector3::Scale(center, scale), std::fabs(radius) * s};
}

bool SphereShape::Raycast(Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit) const {
    DVec3 d;
    if (!NormalizedDirection(direction, d) || !(maxDistance >= 0)) return false;
    const DVec3 m = DVec3{origin} - DVec3{center};
    const double r = radius;
    const double b = DVec3::Dot(m, d);
    // Squared distance of the line from the centre, from the closest point rather than b*b - c,
    // which cancels badly when the origin is far away.
    const double h2 = r * r - (m - d * b).sqrMagnitude();
    if (h2 < 0) return false;
    const double s = std::sqrt(h2);
    const double enter = -b - s;
    const double exit = -b + s;
    if (exit < 0) return false;
    if (enter < 0) {
        hit = {0, origin, -d.ToFloat()};
        return true;
    }
    if (enter > maxDistance) return false;
    const DVec3 p = DVec3{origin} + d * enter;
    const DVec3 out = p - DVec3{center};
    const double len = out.magnitude();
    hit = {static_cast<float>(enter), p.ToFloat(), len > 0 ? (out * (1.0 / len)).ToFloat() : -d.ToFloat()};
    return true;
}

bool SphereShape::OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const {
    const double r = double(radius) + sphereRadius;
    return (DVec3{sphereCenter} - DVec3{center}).sqrMagnitude() <= r * r;
}

Vector3 SphereShape::ClosestPoint(Vector3 p) const {
    const DVec3 v = DVec3{p} - DVec3{center};
    const double len = v.magnitude();
    if (len <= radius) return p;
    return (DVec3{center} + v * (radius / len)).ToFloat();
}

Aabb SphereShape::bounds() const { return Aabb::FromCenterExtents(center, {radius, radius, radius}); }

} // namespace platform
