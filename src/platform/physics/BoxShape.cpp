#include "platform/physics/BoxShape.h"

#include "platform/physics/DVec3.h"

#include <cmath>
#include <limits>

namespace platform {

BoxShape BoxShape::FromLocal(Vector3 center, Vector3 size, Vector3 position, Quaternion rotation, Vector3 scale) {
    const Vector3 scaled = Vector3::Scale(size, scale);
    BoxShape box;
    box.center = position + rotation * Vector3::Scale(center, scale);
    box.rotation = rotation;
    box.halfExtents = {std::fabs(scaled.x) * 0.5f, std::fabs(scaled.y) * 0.5f, std::fabs(scaled.z) * 0.5f};
    return box;
}

bool BoxShape::Raycast(Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit) const {
    DVec3 dir;
    if (!NormalizedDirection(direction, dir) || !(maxDistance >= 0)) return false;
    const DBasis basis = DBasis::From(rotation);
    const DVec3 o = basis.ToLocal(DVec3{origin} - DVec3{center});
    const DVec3 d = basis.ToLocal(dir);
    const DVec3 h{halfExtents};

    double enter = -std::numeric_limits<double>::infinity();
    double exit = std::numeric_limits<double>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            // Parallel to this slab: inside it (boundary included) or never.
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        const double inv = 1.0 / d[i];
        double t0 = (-h[i] - o[i]) * inv;
        double t1 = (h[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    if (exit < 0) return false;
    if (enter < 0) {
        hit = {0, origin, -dir.ToFloat()};
        return true;
    }
    if (enter > maxDistance) return false;
    DVec3 n{0, 0, 0};
    n[enterAxis] = d[enterAxis] > 0 ? -1 : 1;
    hit = {static_cast<float>(enter), (DVec3{origin} + dir * enter).ToFloat(), basis.ToWorld(n).ToFloat()};
    return true;
}

Vector3 BoxShape::ClosestPoint(Vector3 p) const {
    const DBasis basis = DBasis::From(rotation);
    DVec3 local = basis.ToLocal(DVec3{p} - DVec3{center});
    for (int i = 0; i < 3; ++i) local[i] = std::clamp(local[i], -double(halfExtents[i]), double(halfExtents[i]));
    return (DVec3{center} + basis.ToWorld(local)).ToFloat();
}

bool BoxShape::OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const {
    const DBasis basis = DBasis::From(rotation);
    const DVec3 local = basis.ToLocal(DVec3{sphereCenter} - DVec3{center});
    double d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const double excess = std::fabs(local[i]) - halfExtents[i];
        if (excess > 0) d2 += excess * excess;
    }
    return d2 <= double(sphereRadius) * sphereRadius;
}

Aabb BoxShape::bounds() const {
    const DBasis basis = DBasis::From(rotation);
    DVec3 e;
    for (int row = 0; row < 3; ++row) {
        e[row] = std::fabs(basis.axis[0][row]) * halfExtents.x + std::fabs(basis.axis[1][row]) * halfExtents.y +
                 std::fabs(basis.axis[2][row]) * halfExtents.z;
    }
    return Aabb::FromCenterExtents(center, e.ToFloat());
}

} // namespace platform
