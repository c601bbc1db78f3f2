#include "platform/physics/ColliderShape.h"

#include "platform/physics/DVec3.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Squared distance between the segments p0-p1 and q0-q1 (closest points of two segments, with
// the degenerate and parallel cases handled).
double SegmentSegmentDistance2(DVec3 p0, DVec3 p1, DVec3 q0, DVec3 q1) {
    const DVec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = DVec3::Dot(d2, r);
    double s = 0, t = 0;
    if (a <= 0 && e <= 0) return r.sqrMagnitude();
    if (a <= 0) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = DVec3::Dot(d1, r);
        if (e <= 0) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = DVec3::Dot(d1, d2);
            const double denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).sqrMagnitude();
}

// Squared distance from a point to a box centred at the origin of its frame.
double PointBoxDistance2(DVec3 p, DVec3 h) {
    double d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const double excess = std::fabs(p[i]) - h[i];
        if (excess > 0) d2 += excess * excess;
    }
    return d2;
}

// Squared distance from the segment p0-p1 to a box centred at the origin of its frame. When they
// do not meet, the closest pair is an end of the segment against the box, or the segment against
// one of the box's twelve edges (a closest point inside a face can slide, at the same distance,
// to an end or an edge).
double SegmentBoxDistance2(DVec3 p0, DVec3 p1, DVec3 h) {
    const DVec3 d = p1 - p0;
    double enter = 0, exit = 1;
    bool meets = true;
    for (int i = 0; i < 3 && meets; ++i) {
        if (d[i] == 0) {
            meets = std::fabs(p0[i]) <= h[i];
            continue;
        }
        double t0 = (-h[i] - p0[i]) / d[i], t1 = (h[i] - p0[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        meets = enter <= exit;
    }
    if (meets) return 0;
    double best = std::min(PointBoxDistance2(p0, h), PointBoxDistance2(p1, h));
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            DVec3 e0, e1;
            e0[axis] = -h[axis];
            e1[axis] = h[axis];
            e0[u] = e1[u] = (corner & 1) ? h[u] : -h[u];
            e0[v] = e1[v] = (corner & 2) ? h[v] : -h[v];
            best = std::min(best, SegmentSegmentDistance2(p0, p1, e0, e1));
        }
    }
    return best;
}

bool BoxCapsule(const BoxShape& box, const CapsuleShape& capsule) {
    const DBasis basis = DBasis::From(box.rotation);
    const DVec3 c{box.center};
    const DVec3 p0 = basis.ToLocal(DVec3{capsule.point0} - c);
    const DVec3 p1 = basis.ToLocal(DVec3{capsule.point1} - c);
    const double r = capsule.radius;
    return SegmentBoxDistance2(p0, p1, DVec3{box.halfExtents}) <= r * r;
}

bool CapsuleCapsule(const CapsuleShape& a, const CapsuleShape& b) {
    const double r = double(a.radius) + b.radius;
    return SegmentSegmentDistance2(DVec3{a.point0}, DVec3{a.point1}, DVec3{b.point0}, DVec3{b.point1}) <= r * r;
}

// Separating axes: the three face normals of each box and the nine cross products of their edges.
bool BoxBox(const BoxShape& a, const BoxShape& b) {
    const DBasis ba = DBasis::From(a.rotation), bb = DBasis::From(b.rotation);
    const DVec3 ha{a.halfExtents}, hb{b.halfExtents};
    double R[3][3], absR[3][3];
    // Near-parallel edges give near-zero cross products; the epsilon keeps those axes from
    // separating boxes that touch.
    constexpr double kEps = 1e-9;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = DVec3::Dot(ba.axis[i], bb.axis[j]);
            absR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    }
    const DVec3 t = ba.ToLocal(DVec3{b.center} - DVec3{a.center});
    for (int i = 0; i < 3; ++i) {
        const double rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const double ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const double rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

bool Raycast(const ColliderShape& shape, Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit) {
    return std::visit([&](const auto& s) { return s.Raycast(origin, direction, maxDistance, hit); }, shape);
}

bool OverlapsSphere(const ColliderShape& shape, Vector3 sphereCenter, float sphereRadius) {
    return std::visit([&](const auto& s) { return s.OverlapsSphere(sphereCenter, sphereRadius); }, shape);
}

Aabb BoundsOf(const ColliderShape& shape) {
    return std::visit([](const auto& s) { return s.bounds(); }, shape);
}

Vector3 ClosestPoint(const ColliderShape& shape, Vector3 p) {
    return std::visit([&](const auto& s) { return s.ClosestPoint(p); }, shape);
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<BoxShape>(&a)) {
        const auto& y = std::get<BoxShape>(b);
        return x->center == y.center && x->rotation == y.rotation && x->halfExtents == y.halfExtents;
    }
    if (const auto* x = std::get_if<SphereShape>(&a)) {
        const auto& y = std::get<SphereShape>(b);
        return x->center == y.center && x->radius == y.radius;
    }
    const auto& x = std::get<CapsuleShape>(a);
    const auto& y = std::get<CapsuleShape>(b);
    return x.point0 == y.point0 && x.point1 == y.point1 && x.radius == y.radius;
}

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
    return std::visit(
        Overloaded{
            [](const SphereShape& s, const auto& other) { return other.OverlapsSphere(s.center, s.radius); },
            [](const auto& other, const SphereShape& s) { return other.OverlapsSphere(s.center, s.radius); },
            [](const SphereShape& s, const SphereShape& t) { return t.OverlapsSphere(s.center, s.radius); },
            [](const BoxShape& x, const BoxShape& y) { return BoxBox(x, y); },
            [](const BoxShape& x, const CapsuleShape& y) { return BoxCapsule(x, y); },
            [](const CapsuleShape& x, const BoxShape& y) { return BoxCapsule(y, x); },
            [](const CapsuleShape& x, const CapsuleShape& y) { return CapsuleCapsule(x, y); },
        },
        a, b);
}

std::optional<std::string> ShapeProblem(const ColliderShape& shape) {
    return std::visit(Overloaded{
                          [](const BoxShape& b) -> std::optional<std::string> {
                              if (!Finite(b.center)) return "box center is not a finite point";
                              if (!Finite(b.halfExtents)) return "box half extents are not finite";
                              if (b.halfExtents.x < 0 || b.halfExtents.y < 0 || b.halfExtents.z < 0)
                                  return "box half extents are negative";
                              const Quaternion& q = b.rotation;
                              const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
                              if (!std::isfinite(n) || n < 1e-12f) return "box rotation is not a rotation";
                              return std::nullopt;
                          },
                          [](const SphereShape& s) -> std::optional<std::string> {
                              if (!Finite(s.center)) return "sphere center is not a finite point";
                              if (!std::isfinite(s.radius) || s.radius < 0)
                                  return "sphere radius is negative or not finite";
                              return std::nullopt;
                          },
                          [](const CapsuleShape& c) -> std::optional<std::string> {
                              if (!Finite(c.point0) || !Finite(c.point1))
                                  return "capsule end point is not a finite point";
                              if (!std::isfinite(c.radius) || c.radius < 0)
                                  return "capsule radius is negative or not finite";
                              return std::nullopt;
                          },
                      },
                      shape);
}

ColliderShape Normalized(const ColliderShape& shape) {
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        BoxShape b = *box;
        b.rotation = b.rotation.normalized();
        return b;
    }
    return shape;
}

} // namespace platform
