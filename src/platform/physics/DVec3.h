#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace platform {

// A double-precision vector for the exact shape tests. Shapes are stored in floats, but a ray from
// 100 m away against a 10 cm sphere loses most of its digits in float arithmetic, so the tests
// themselves run in doubles.
struct DVec3 {
    double x = 0, y = 0, z = 0;

    constexpr DVec3() = default;
    constexpr DVec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    constexpr explicit DVec3(Vector3 v) : x(v.x), y(v.y), z(v.z) {}

    constexpr double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr DVec3 operator+(DVec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr DVec3 operator-(DVec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr DVec3 operator-() const { return {-x, -y, -z}; }
    constexpr DVec3 operator*(double s) const { return {x * s, y * s, z * s}; }

    constexpr double sqrMagnitude() const { return x * x + y * y + z * z; }
    double magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    static constexpr double Dot(DVec3 a, DVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr DVec3 Cross(DVec3 a, DVec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

// The three axes of a rotation in doubles: the columns of its matrix.
struct DBasis {
    DVec3 axis[3];

    static DBasis From(Quaternion q) {
        double x = q.x, y = q.y, z = q.z, w = q.w;
        const double n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-12) {
            x = y = z = 0;
            w = 1;
        } else {
            x /= n, y /= n, z /= n, w /= n;
        }
        DBasis b;
        b.axis[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
        b.axis[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
        b.axis[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
        return b;
    }
    // World vector into the rotated frame.
    DVec3 ToLocal(DVec3 v) const { return {DVec3::Dot(v, axis[0]), DVec3::Dot(v, axis[1]), DVec3::Dot(v, axis[2])}; }
    // Rotated-frame vector into the world.
    DVec3 ToWorld(DVec3 v) const { return axis[0] * v.x + axis[1] * v.y + axis[2] * v.z; }
};

// Unit direction of a ray; false when it has no direction.
inline bool NormalizedDirection(Vector3 direction, DVec3& out) {
    const DVec3 d{direction};
    const double m = d.magnitude();
    if (!(m > 1e-30) || !std::isfinite(m)) return false;
    out = d * (1.0 / m);
    return true;
}

// The closest point to p on the segment a-b.
inline DVec3 ClosestPointOnSegment(DVec3 p, DVec3 a, DVec3 b) {
    const DVec3 ab = b - a;
    const double len2 = ab.sqrMagnitude();
    if (len2 <= 0) return a;
    const double t = std::clamp(DVec3::Dot(p - a, ab) / len2, 0.0, 1.0);
    return a + ab * t;
}

} // namespace platform
