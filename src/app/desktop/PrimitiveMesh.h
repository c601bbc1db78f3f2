#pragma once

// The built-in shapes as triangle lists, in the object's own (engine) space. Header-only and free
// of SDL and GL so the engine's tests can check them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"

namespace desktop {

struct MeshVertex {
    platform::Vector3 position;
    platform::Vector3 normal;
};

struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // three a triangle, Cross(b − a, c − a) along the outward normal

    using PrimitiveType = platform::MeshRenderer::PrimitiveType;

    static PrimitiveMesh Build(PrimitiveType type) {
        PrimitiveMesh m;
        switch (type) {
        case PrimitiveType::Box:
            m.AddBox();
            break;
        case PrimitiveType::Sphere:
            m.AddLathe(0.5f, 0, 32, 16);
            break;
        case PrimitiveType::Capsule:
            m.AddLathe(0.5f, 0.5f, 32, 16);
            break;
        case PrimitiveType::Cylinder:
            m.AddCylinder(0.5f, 1.0f, 32);
            break;
        case PrimitiveType::Plane:
            m.AddFlat({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
            break;
        case PrimitiveType::Quad:
            m.AddFlat({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
        }
        m.OrientTriangles();
        return m;
    }

    // The distance of the farthest vertex from the origin.
    float Radius() const {
        float farthest = 0;
        for (const MeshVertex& v : vertices) farthest = std::max(farthest, v.position.sqrMagnitude());
        return std::sqrt(farthest);
    }

private:
    using Vector3 = platform::Vector3;

    std::uint32_t Add(Vector3 p, Vector3 n) {
        vertices.push_back({p, n});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    // A rectangle about `centre` spanning ±u and ±v.
    void AddFlat(Vector3 centre, Vector3 u, Vector3 v, Vector3 normal) {
        const auto a = Add(centre - u - v, normal), b = Add(centre + u - v, normal);
        const auto c = Add(centre + u + v, normal), d = Add(centre - u + v, normal);
        Quad(a, b, c, d);
    }
    void AddBox() {
        const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
        for (int i = 0; i < 3; ++i) {
            const Vector3 n = axes[i], u = axes[(i + 1) % 3] * 0.5f, v = axes[(i + 2) % 3] * 0.5f;
            AddFlat(n * 0.5f, u, v, n);
            AddFlat(n * -0.5f, u, v, -n);
        }
    }
    // A shape turned about Y: a sphere of `radius`, stretched by a straight middle of
    // 2 × `halfMiddle` (a capsule). Rings run from the bottom pole to the top one.
    void AddLathe(float radius, float halfMiddle, int segments, int rings) {
        using platform::Mathf::PI;
        const auto first = static_cast<std::uint32_t>(vertices.size());
        // Each hemisphere has rings / 2 bands; the middle, if any, is one more band.
        const int half = rings / 2;
        std::vector<std::pair<float, float>> profile; // (angle from the equator, y offset)
        for (int r = 0; r <= half; ++r) profile.push_back({-PI / 2 + PI / 2 * r / half, -halfMiddle});
        for (int r = 0; r <= half; ++r) profile.push_back({PI / 2 * r / half, halfMiddle});
        const int columns = segments + 1;
        for (const auto& [lat, offset] : profile) {
            for (int s = 0; s <= segments; ++s) {
                const float lon = 2 * PI * s / segments;
                const Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
                Add(n * radius + Vector3{0, offset, 0}, n);
            }
        }
        for (size_t r = 0; r + 1 < profile.size(); ++r) {
            for (int s = 0; s < segments; ++s) {
                const auto a = first + static_cast<std::uint32_t>(r * columns + s);
                const auto b = a + 1, c = a + 1 + columns, d = a + columns;
                if (vertices[a].position == vertices[d].position && vertices[b].position == vertices[c].position) {
                    continue; // the zero-height band where the two halves of a sphere meet
                }
                Quad(a, b, c, d);
            }
        }
    }
    void AddCylinder(float radius, float halfHeight, int segments) {
        using platform::Mathf::PI;
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float lon = 2 * PI * s / segments;
            const Vector3 n{std::cos(lon), 0, std::sin(lon)};
            Add(n * radius + Vector3{0, -halfHeight, 0}, n);
            Add(n * radius + Vector3{0, halfHeight, 0}, n);
        }
        for (int s = 0; s < segments; ++s) {
            const auto a = first + 2 * s;
            Quad(a, a + 2, a + 3, a + 1);
        }
        for (const float side : {-1.0f, 1.0f}) {
            const Vector3 n{0, side, 0};
            const auto centre = Add(n * halfHeight, n);
            const auto ring = static_cast<std::uint32_t>(vertices.size());
            for (int s = 0; s <= segments; ++s) {
                const float lon = 2 * PI * s / segments;
                Add(Vector3{std::cos(lon) * radius, side * halfHeight, std::sin(lon) * radius}, n);
            }
            for (int s = 0; s < segments; ++s) indices.insert(indices.end(), {centre, ring + s, ring + s + 1});
        }
    }
    // Puts every triangle's winding on the side its vertex normals point to, so the rule above
    // holds whatever order a shape was listed in.
    void OrientTriangles() {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const MeshVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            if (Vector3::Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(indices[i + 1], indices[i + 2]);
        }
    }
};

} // namespace desktop
