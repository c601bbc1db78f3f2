#include "platform/nav/NavGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::NavGeometry;
using platform::Quaternion;
using platform::Vector3;

namespace {

Vector3 Corner(const NavGeometry& g, int triangle, int k) {
    return g.vertices()[static_cast<std::size_t>(g.indices()[static_cast<std::size_t>(triangle * 3 + k)])];
}

} // namespace

TEST(NavGeometryTest, BoxIsTwelveOutwardTrianglesCoveringItsSurface) {
    struct Case {
        const char* name;
        Vector3 center;
        Quaternion rotation;
        Vector3 half;
    };
    const Case cases[] = {
        {"axis aligned", {1, 2, 3}, Quaternion::identity(), {1, 0.5f, 2}},
        {"yawed", {-4, 0, 7}, Quaternion::Euler(0, 30, 0), {2, 1, 0.25f}},
        {"tilted", {0, 1, 0}, Quaternion::Euler(20, -70, 10), {0.5f, 3, 1}},
        {"negative half extents", {0, 0, 0}, Quaternion::identity(), {-1, -2, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavGeometry g;
        g.AddBox(c.center, c.rotation, c.half);
        ASSERT_EQ(g.vertices().size(), 8u);
        ASSERT_EQ(g.triangleCount(), 12);
        const Vector3 h{std::fabs(c.half.x), std::fabs(c.half.y), std::fabs(c.half.z)};
        float area = 0;
        for (int t = 0; t < g.triangleCount(); ++t) {
            const Vector3 a = Corner(g, t, 0), b = Corner(g, t, 1), d = Corner(g, t, 2);
            const Vector3 normal = Vector3::Cross(b - a, d - a);
            const Vector3 centroid = (a + b + d) / 3.0f;
            // Front faces outwards (clockwise seen from outside).
            EXPECT_GT(Vector3::Dot(normal, centroid - c.center), 0) << "triangle " << t;
            area += normal.magnitude() / 2;
        }
        const float expected = 8 * (h.x * h.y + h.y * h.z + h.x * h.z);
        EXPECT_NEAR(area, expected, expected * 1e-4f);
        for (const Vector3& v : g.vertices()) {
            const Vector3 local = c.rotation.inverse() * (v - c.center);
            EXPECT_NEAR(std::fabs(local.x), h.x, 1e-4f);
            EXPECT_NEAR(std::fabs(local.y), h.y, 1e-4f);
            EXPECT_NEAR(std::fabs(local.z), h.z, 1e-4f);
        }
    }
}

TEST(NavGeometryTest, TopOfAnUnrotatedBoxFacesUp) {
    NavGeometry g;
    g.AddBox({0, 0, 0}, Quaternion::identity(), {1, 1, 1});
    int up = 0;
    for (int t = 0; t < g.triangleCount(); ++t) {
        const Vector3 a = Corner(g, t, 0);
        const Vector3 n = Vector3::Cross(Corner(g, t, 1) - a, Corner(g, t, 2) - a).normalized();
        if (n.y > 0.99f) {
            ++up;
            EXPECT_FLOAT_EQ(a.y, 1);
        }
    }
    EXPECT_EQ(up, 2);
}

TEST(NavGeometryTest, AddMeshOffsetsIndicesAndRejectsBadOnes) {
    NavGeometry g;
    g.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    std::string error;
    ASSERT_TRUE(g.AddMesh({{5, 0, 5}, {5, 0, 6}, {6, 0, 5}}, {0, 1, 2}, &error)) << error;
    ASSERT_EQ(g.triangleCount(), 2);
    EXPECT_EQ(Corner(g, 1, 0), (Vector3{5, 0, 5}));
    EXPECT_EQ(Corner(g, 1, 2), (Vector3{6, 0, 5}));

    struct Case {
        std::vector<int> indices;
        const char* message;
    };
    const Case bad[] = {
        {{0, 1}, "not a whole number of triangles"},
        {{0, 1, 3}, "index 2 is 3, outside the 3 vertices"},
        {{0, -1, 2}, "index 1 is -1"},
    };
    for (const Case& c : bad) {
        error.clear();
        EXPECT_FALSE(g.AddMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, c.indices, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(g.triangleCount(), 2) << "nothing is added from a bad mesh";
        EXPECT_EQ(g.vertices().size(), 6u);
    }
}
