#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

// An axis-aligned rectangle: its minimum corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine map (linear part and translation), for placing widgets: a point p maps to
// (a.x * p.x + b.x * p.y + t.x, a.y * p.x + b.y * p.y + t.y).
struct Affine2 {
    Vector2 a{1, 0}; // image of the x axis
    Vector2 b{0, 1}; // image of the y axis
    Vector2 t{0, 0};

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translation(Vector2 v) { return {{1, 0}, {0, 1}, v}; }
    // Translation, then rotation (seen from the front, only its effect in the XY plane), then scale.
    static Affine2 TRS(Vector2 position, Quaternion rotation, Vector2 scale) {
        const Vector3 ax = rotation * Vector3{scale.x, 0, 0};
        const Vector3 by = rotation * Vector3{0, scale.y, 0};
        return {{ax.x, ax.y}, {by.x, by.y}, position};
    }

    constexpr Vector2 Apply(Vector2 p) const { return {a.x * p.x + b.x * p.y + t.x, a.y * p.x + b.y * p.y + t.y}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a.x * v.x + b.x * v.y, a.y * v.x + b.y * v.y}; }
    constexpr Affine2 operator*(const Affine2& o) const { return {ApplyVector(o.a), ApplyVector(o.b), Apply(o.t)}; }
    constexpr float Determinant() const { return a.x * b.y - b.x * a.y; }
    // The inverse map; false when the map flattens the plane (a scale of 0).
    bool Invert(Affine2& out) const {
        const float d = Determinant();
        if (std::fabs(d) < 1e-12f) return false;
        const Vector2 ia{b.y / d, -a.y / d};
        const Vector2 ib{-b.x / d, a.x / d};
        out = {ia, ib, {-(ia.x * t.x + ib.x * t.y), -(ia.y * t.x + ib.y * t.y)}};
        return true;
    }
};

} // namespace platform
