#include "platform/nav/NavGeometry.h"

#include <array>
#include <cmath>
#include <utility>

namespace platform {

int NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const int first = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    indices_.insert(indices_.end(), {first, first + 1, first + 2});
    return first / 3;
}

void NavGeometry::AddBox(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    const Quaternion q = rotation.normalized();
    const Vector3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    // Corner i has x = +h.x when bit 0 is set, y = +h.y for bit 1, z = +h.z for bit 2.
    const int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        vertices_.push_back(center + q * local);
    }
    // Each face as a quad, clockwise seen from outside.
    static constexpr std::array<std::array<int, 4>, 6> faces{{
        {2, 6, 7, 3}, // +Y (top)
        {0, 1, 5, 4}, // -Y (bottom)
        {1, 3, 7, 5}, // +X
        {0, 4, 6, 2}, // -X
        {4, 5, 7, 6}, // +Z
        {0, 2, 3, 1}, // -Z
    }};
    for (const auto& f : faces) {
        indices_.insert(indices_.end(), {first + f[0], first + f[1], first + f[2]});
        indices_.insert(indices_.end(), {first + f[0], first + f[2], first + f[3]});
    }
}

bool NavGeometry::AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices, std::string* error) {
    const auto fail = [error](std::string why) {
        if (error) *error = "NavGeometry::AddMesh: " + std::move(why);
        return false;
    };
    if (indices.size() % 3 != 0)
        return fail(std::to_string(indices.size()) + " indices is not a whole number of triangles");
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (indices[k] < 0 || static_cast<std::size_t>(indices[k]) >= vertices.size())
            return fail("index " + std::to_string(k) + " is " + std::to_string(indices[k]) + ", outside the " +
                        std::to_string(vertices.size()) + " vertices");
    }
    const int first = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (const int i : indices) indices_.push_back(first + i);
    return true;
}

void NavGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
}

} // namespace platform
