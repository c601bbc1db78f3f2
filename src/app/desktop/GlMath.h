#pragma once

// Matrices for drawing the engine's world with OpenGL. Header-only and free of SDL and GL so the
// engine's tests can check the conversions.
//
// The engine's world is left-handed and Y-up (+X right, +Y up, +Z forward) and a camera looks
// along its +Z. OpenGL's eye space is right-handed and looks along −Z. Everything stays in
// engine coordinates (meshes, normals, lighting) up to the view matrix, which ends with a flip
// of Z. A triangle whose vertices a, b, c give Cross(b − a, c − a) along its outward normal is
// then clockwise on screen when seen from outside, so front faces are GL_CW.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Transform.h"

namespace desktop {

using platform::Quaternion;
using platform::Vector3;

// A 4 × 4 matrix stored column by column, as glUniformMatrix4fv takes it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 Identity() { return {}; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
                r.at(row, col) = s;
            }
        }
        return r;
    }

    Vector3 TransformPoint(Vector3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // The point after the full projection and the divide by w (normalised device coordinates).
    Vector3 Project(Vector3 p) const {
        const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        const Vector3 q = TransformPoint(p);
        return q / w;
    }

    // The longest of the upper 3 × 3 part's columns: how much the matrix stretches a length at most.
    float MaxScale() const {
        float longest = 0;
        for (int col = 0; col < 3; ++col) {
            const Vector3 axis{at(0, col), at(1, col), at(2, col)};
            longest = std::max(longest, axis.sqrMagnitude());
        }
        return std::sqrt(longest);
    }

    // Determinant of the upper 3 × 3 part: negative when the matrix mirrors.
    float Determinant3() const {
        return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
               at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
               at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    }

    static Mat4 Translation(Vector3 t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 Scale(Vector3 s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 Rotation(Quaternion q) {
        const Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
        Mat4 r;
        r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
        r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
        r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
        return r;
    }
    static Mat4 TRS(Vector3 t, Quaternion q, Vector3 s) { return Translation(t) * Rotation(q) * Scale(s); }

    // An object's local-to-world matrix, composed through its parents (exact even where a
    // rotated child sits under a parent scaled unevenly).
    static Mat4 LocalToWorld(const platform::Transform& t) {
        const Mat4 local = TRS(t.localPosition(), t.localRotation(), t.localScale());
        return t.parent() ? LocalToWorld(*t.parent()) * local : local;
    }

    // Engine world to GL eye space for a camera at `position` turned by `rotation`.
    static Mat4 View(Vector3 position, Quaternion rotation) {
        const Mat4 flipZ = Scale({1, 1, -1});
        return flipZ * Rotation(rotation.inverse()) * Translation(-position);
    }
    // GL perspective projection; `fovY` in degrees.
    static Mat4 Perspective(float fovY, float aspect, float nearPlane, float farPlane) {
        const float f = 1.0f / std::tan(fovY * platform::Mathf::Deg2Rad * 0.5f);
        Mat4 r;
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
        r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
        r.at(3, 2) = -1;
        r.at(3, 3) = 0;
        return r;
    }
    // GL orthographic projection showing `halfHeight` above and below the centre.
    static Mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
        Mat4 r;
        r.at(0, 0) = 1 / (halfHeight * aspect);
        r.at(1, 1) = 1 / halfHeight;
        r.at(2, 2) = -2 / (farPlane - nearPlane);
        r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
        return r;
    }
};

// A 3 × 3 matrix stored column by column (normals).
struct Mat3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    // The inverse transpose of a matrix's upper 3 × 3 part, which carries normals the way the
    // matrix carries points; identity when that part is singular.
    static Mat3 NormalMatrix(const Mat4& a) {
        const float det = a.Determinant3();
        Mat3 r;
        if (std::fabs(det) < 1e-12f) return r;
        auto c = [&](int row, int col) { return a.at(row, col); };
        // inverse(A)^T = cofactor(A) / det
        const float cof[3][3] = {{c(1, 1) * c(2, 2) - c(1, 2) * c(2, 1), -(c(1, 0) * c(2, 2) - c(1, 2) * c(2, 0)),
                                  c(1, 0) * c(2, 1) - c(1, 1) * c(2, 0)},
                                 {-(c(0, 1) * c(2, 2) - c(0, 2) * c(2, 1)), c(0, 0) * c(2, 2) - c(0, 2) * c(2, 0),
                                  -(c(0, 0) * c(2, 1) - c(0, 1) * c(2, 0))},
                                 {c(0, 1) * c(1, 2) - c(0, 2) * c(1, 1), -(c(0, 0) * c(1, 2) - c(0, 2) * c(1, 0)),
                                  c(0, 0) * c(1, 1) - c(0, 1) * c(1, 0)}};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) r.m[col * 3 + row] = cof[row][col] / det;
        }
        return r;
    }
    Vector3 operator*(Vector3 v) const {
        return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z};
    }
};

// The six planes of what a view-projection matrix shows (left, right, bottom, top, near, far),
// each facing inwards, for leaving out what lies wholly outside before it is drawn.
struct Frustum {
    struct Plane {
        Vector3 normal;
        float offset = 0; // a point p is inside when Dot(normal, p) + offset >= 0
    };
    std::array<Plane, 6> planes;

    explicit Frustum(const Mat4& viewProjection) {
        auto row = [&](int r) {
            return std::array<float, 4>{viewProjection.at(r, 0), viewProjection.at(r, 1), viewProjection.at(r, 2),
                                        viewProjection.at(r, 3)};
        };
        const auto w = row(3);
        for (int axis = 0; axis < 3; ++axis) {
            const auto a = row(axis);
            for (int side = 0; side < 2; ++side) {
                const float sign = side == 0 ? 1.0f : -1.0f;
                Plane& p = planes[static_cast<std::size_t>(axis * 2 + side)];
                p.normal = {w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
                p.offset = w[3] + sign * a[3];
                // Unit normals, so that the offset is a distance a radius can be set against.
                const float length = p.normal.magnitude();
                if (length > 0) {
                    p.normal = p.normal / length;
                    p.offset /= length;
                }
            }
        }
    }

    // Whether any of the sphere may show (a sphere near a corner may pass while outside).
    bool MayShow(Vector3 centre, float radius) const {
        for (const Plane& p : planes) {
            if (Vector3::Dot(p.normal, centre) + p.offset < -radius) return false;
        }
        return true;
    }
};

} // namespace desktop
