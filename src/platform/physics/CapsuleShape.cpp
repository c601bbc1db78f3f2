#include "platform/physics/CapsuleShape.h"

#include "platform/physics/DVec3.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The stretch of a line (origin + t * unit dir) inside a solid; empty when enter > exit.
struct Span {
    double enter = kInf;
    double exit = -kInf;
    bool empty() const { return enter > exit; }
};

Span SphereSpan(DVec3 origin, DVec3 dir, DVec3 center, double radius) {
    const DVec3 m = origin - center;
    const double b = DVec3::Dot(m, dir);
    const double h2 = radius * radius - (m - dir * b).sqrMagnitude();
    if (h2 < 0) return {};
    const double s = std::sqrt(h2);
    return {-b - s, -b + s};
}

// The finite cylinder of radius `radius` around a-b (axis unit, length len), without its caps.
Span CylinderSpan(DVec3 origin, DVec3 dir, DVec3 a, DVec3 axis, double len, double radius) {
    const DVec3 m = origin - a;
    const double md = DVec3::Dot(m, axis);
    const double dd = DVec3::Dot(dir, axis);
    const DVec3 mp = m - axis * md;   // origin across the axis
    const DVec3 dp = dir - axis * dd; // direction across the axis
    const double a2 = dp.sqrMagnitude();
    Span span;
    if (a2 == 0) {
        if (mp.sqrMagnitude() > radius * radius) return {};
        span = {-kInf, kInf};
    } else {
        // Closest approach to the axis, then half the chord through the circle.
        const double tc = -DVec3::Dot(mp, dp) / a2;
        const double h2 = radius * radius - (mp + dp * tc).sqrMagnitude();
        if (h2 < 0) return {};
        const double s = std::sqrt(h2 / a2);
        span = {tc - s, tc + s};
    }
    // Between the two end planes.
    if (dd == 0) {
        if (md < 0 || md > len) return {};
    } else {
        double t0 = -md / dd;
        double t1 = (len - md) / dd;
        if (t0 > t1) std::swap(t0, t1);
        span.enter = std::max(span.enter, t0);
        span.exit = std::min(span.exit, t1);
    }
    return span;
}

void Merge(Span& into, Span s) {
    if (s.empty()) return;
    into.enter = std::min(into.enter, s.enter);
    into.exit = std::max(into.exit, s.exit);
}

} // namespace

CapsuleShape CapsuleShape::FromLocal(Vector3 center, float radius, float height, CapsuleDirection direction,
                                     Vector3 position, Quaternion rotation, Vector3 scale) {
    const int along = static_cast<int>(direction);
    const float s0 = std::fabs(scale[(along + 1) % 3]);
    const float s1 = std::fabs(scale[(along + 2) % 3]);
    const float worldRadius = std::fabs(radius) * std::max(s0, s1);
    const float worldHeight = std::fabs(height) * std::fabs(scale[along]);
    const float half = std::max(0.0f, worldHeight * 0.5f - worldRadius);
    Vector3 localAxis;
    localAxis[along] = 1;
    const Vector3 c = position + rotation * Vector3::Scale(center, scale);
    const Vector3 axis = rotation * localAxis;
    return {c - axis * half, c + axis * half, worldRadius};
}

bool CapsuleShape::Raycast(Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit) const {
    DVec3 d;
    if (!NormalizedDirection(direction, d) || !(maxDistance >= 0)) return false;
    const DVec3 o{origin}, a{point0}, b{point1};
    const double r = radius;
    // The capsule is the union of the cylinder and the two whole end spheres, and it is convex, so
    // the line's stretch inside it runs from the earliest entry to the latest exit.
    Span span = SphereSpan(o, d, a, r);
    Merge(span, SphereSpan(o, d, b, r));
    const DVec3 ab = b - a;
    const double len = ab.magnitude();
    if (len > 0) Merge(span, CylinderSpan(o, d, a, ab * (1.0 / len), len, r));
    if (span.empty() || span.exit < 0) return false;
    if (span.enter < 0) {
        hit = {0, origin, -d.ToFloat()};
        return true;
    }
    if (span.enter > maxDistance) return false;
    const DVec3 p = o + d * span.enter;
    const DVec3 out = p - ClosestPointOnSegment(p, a, b);
    const double outLen = out.magnitude();
    hit = {static_cast<float>(span.enter), p.ToFloat(), outLen > 0 ? (out * (1.0 / outLen)).ToFloat() : -d.ToFloat()};
    return true;
}

bool CapsuleShape::OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const {
    const DVec3 c{sphereCenter};
    const double r = double(radius) + sphereRadius;
    return (c - ClosestPointOnSegment(c, DVec3{point0}, DVec3{point1})).sqrMagnitude() <= r * r;
}

Vector3 CapsuleShape::ClosestPoint(Vector3 p) const {
    const DVec3 q{p};
    const DVec3 onAxis = ClosestPointOnSegment(q, DVec3{point0}, DVec3{point1});
    const DVec3 v = q - onAxis;
    const double len = v.magnitude();
    if (len <= radius) return p;
    return (onAxis + v * (radius / len)).ToFloat();
}

Aabb CapsuleShape::bounds() const { return Aabb::Union({point0, point0}, {point1, point1}).Expanded(radius); }

} // namespace platform
