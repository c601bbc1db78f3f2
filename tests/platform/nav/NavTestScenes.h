#pragma once

// Small worlds for the navigation tests.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace navtest {

using platform::NavGeometry;
using platform::NavMesh;
using platform::Quaternion;
using platform::Vector3;

// A 20 x 20 m floor (top at y = 0, centred on the origin) with a wall along z from -6 to 6 at x = 0,
// a 1 m high 3 x 3 m crate near (6, -6) and, 4 m past the floor's +X edge, a 4 x 4 m island.
struct WallWorld {
    static constexpr Vector3 kWallCenter{0, 1.5f, 0};
    static constexpr Vector3 kWallHalf{0.25f, 1.5f, 6};
    static constexpr Vector3 kCrateCenter{6, 0.5f, -6};
    static constexpr Vector3 kCrateHalf{1.5f, 0.5f, 1.5f};
    static constexpr Vector3 kIslandCenter{16, -0.5f, 0};

    static NavGeometry Geometry(Quaternion wallRotation = Quaternion::identity()) {
        NavGeometry g;
        g.AddBox({0, -0.5f, 0}, Quaternion::identity(), {10, 0.5f, 10});
        g.AddBox(kWallCenter, wallRotation, kWallHalf);
        g.AddBox(kCrateCenter, Quaternion::identity(), kCrateHalf);
        g.AddBox(kIslandCenter, Quaternion::identity(), {2, 0.5f, 2});
        return g;
    }

    static std::shared_ptr<NavMesh> Mesh(Quaternion wallRotation = Quaternion::identity()) {
        auto mesh = std::make_shared<NavMesh>();
        mesh->Build(Geometry(wallRotation));
        return mesh;
    }
};

// Whether the segment a-b, seen from above, passes through the rectangle of a box's footprint
// (centre, yaw rotation, half extents x and z) shrunk by `margin` on each side.
inline bool SegmentCrossesBox(Vector3 a, Vector3 b, Vector3 center, Quaternion rotation, Vector3 half, float margin) {
    const Quaternion inv = rotation.inverse();
    const Vector3 p = inv * (a - center);
    const Vector3 q = inv * (b - center);
    const float hx = half.x - margin, hz = half.z - margin;
    // Liang-Barsky clipping against |x| <= hx, |z| <= hz.
    float t0 = 0, t1 = 1;
    const float dx = q.x - p.x, dz = q.z - p.z;
    const float edges[4][2] = {{-dx, p.x + hx}, {dx, hx - p.x}, {-dz, p.z + hz}, {dz, hz - p.z}};
    for (const auto& e : edges) {
        if (e[0] == 0) {
            if (e[1] < 0) return false;
            continue;
        }
        const float t = e[1] / e[0];
        if (e[0] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

inline float HorizontalDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

inline float PathLength(const std::vector<Vector3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

// A seeded source of floats in [0, 1) for the wander tests.
class TestRandom {
public:
    explicit TestRandom(std::uint32_t seed) : state_(seed) {}
    float operator()() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state_;
};

} // namespace navtest
