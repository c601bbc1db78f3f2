#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "app/desktop/PrimitiveMesh.h"

using namespace platform;
using desktop::PrimitiveMesh;
using Type = MeshRenderer::PrimitiveType;

namespace {

TEST(PrimitiveMeshTest, ShapesFillTheirDocumentedSizeWithOutwardFaces) {
    for (Type type : {Type::Box, Type::Sphere, Type::Capsule, Type::Cylinder, Type::Plane, Type::Quad}) {
        SCOPED_TRACE(std::string(MeshRenderer::NameOf(type)));
        const PrimitiveMesh mesh = PrimitiveMesh::Build(type);
        ASSERT_FALSE(mesh.vertices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : mesh.vertices) {
            lo = Vector3::Min(lo, v.position);
            hi = Vector3::Max(hi, v.position);
            EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4);
        }
        const Vector3 size = MeshRenderer::LocalSize(type);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hi[axis] - lo[axis], size[axis], 1e-4) << "axis " << axis;
            EXPECT_NEAR(hi[axis] + lo[axis], 0, 1e-4) << "centred on axis " << axis;
        }
        const bool flat = type == Type::Plane || type == Type::Quad;
        int faces = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            const auto &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                       &c = mesh.vertices[mesh.indices[i + 2]];
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            if (face.magnitude() < 1e-7f) continue; // a sliver at a pole
            ++faces;
            EXPECT_GT(Vector3::Dot(face, a.normal), 0) << "triangle " << i / 3 << " wound against its normal";
            // Closed shapes are convex about their centre: every face looks away from it.
            if (!flat) {
                EXPECT_GT(Vector3::Dot(face, (a.position + b.position + c.position) / 3), 0) << "triangle " << i / 3;
            }
        }
        EXPECT_GT(faces, 0);
    }
}

TEST(PrimitiveMeshTest, FlatShapesFaceTheirDocumentedWay) {
    EXPECT_EQ(PrimitiveMesh::Build(Type::Plane).vertices[0].normal, Vector3::up());
    EXPECT_EQ(PrimitiveMesh::Build(Type::Quad).vertices[0].normal, Vector3::back());
}

// The renderer leaves out a shape whose sphere of this radius is outside the view: too small a
// radius would make shapes at the edge of the screen vanish.
TEST(PrimitiveMeshTest, RadiusReachesTheFarthestCorner) {
    const std::vector<std::pair<Type, float>> cases = {{Type::Box, std::sqrt(0.75f)},
                                                       {Type::Sphere, 0.5f},
                                                       {Type::Capsule, 1.0f},
                                                       {Type::Cylinder, std::sqrt(1.25f)},
                                                       {Type::Plane, 5 * std::sqrt(2.0f)},
                                                       {Type::Quad, std::sqrt(0.5f)}};
    for (const auto& [type, radius] : cases) {
        EXPECT_NEAR(PrimitiveMesh::Build(type).Radius(), radius, 1e-4) << static_cast<int>(type);
    }
}

} // namespace
