#include "platform/nav/NavMesh.h"

#include "platform/nav/NavTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace navtest;
using platform::NavMeshHit;
using platform::NavMeshSettings;
using platform::NavPathStatus;

namespace {

// How much a mesh edge may sit off its ideal place: a cell or two of voxel rounding.
constexpr float kEdgeTolerance = 0.3f;
// Walls are kept at the agent radius, plus rounding up to whole cells.
constexpr float kWallOffset = 0.4f;
// The mesh lies up to one cell height (0.1 m) above the surface it was built on.
constexpr float kHeightTolerance = 0.12f;

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mesh.Build(WallWorld::Geometry())) << mesh.error(); }
    NavMesh mesh;
};

} // namespace

// --- building ---

TEST_F(NavMeshTest, BuildsFromBoxes) {
    EXPECT_TRUE(mesh.isBuilt());
    EXPECT_TRUE(mesh.error().empty());
    EXPECT_GT(mesh.polygonCount(), 0);
}

TEST(NavMeshBuildTest, BadInputIsReportedAndLeavesNoMesh) {
    const auto floor = [](NavGeometry& g) { g.AddBox({0, -0.5f, 0}, Quaternion::identity(), {10, 0.5f, 10}); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(NavGeometry&)> geometry;
        std::function<void(NavMeshSettings&)> settings;
        const char* message;
    };
    const Case cases[] = {
        {"no triangles", [](NavGeometry&) {}, {}, "no triangles"},
        {"vertex not finite",
         [&](NavGeometry& g) {
             floor(g);
             g.AddTriangle({0, 0, 0}, {nan, 0, 1}, {1, 0, 0});
         },
         {},
         "vertex 9 is not finite"},
        {"cell size zero", floor, [](NavMeshSettings& s) { s.cellSize = 0; }, "cellSize"},
        {"cell height not finite", floor, [&](NavMeshSettings& s) { s.cellHeight = nan; }, "cellHeight"},
        {"negative agent height", floor, [](NavMeshSettings& s) { s.agentHeight = -1; }, "agentHeight"},
        {"negative radius", floor, [](NavMeshSettings& s) { s.agentRadius = -0.1f; }, "agentRadius"},
        {"negative climb", floor, [](NavMeshSettings& s) { s.agentMaxClimb = -1; }, "agentMaxClimb"},
        {"vertical slope", floor, [](NavMeshSettings& s) { s.agentMaxSlope = 90; }, "agentMaxSlope"},
        {"tiny tiles", floor, [](NavMeshSettings& s) { s.tileSize = 4; }, "tileSize"},
        {"negative snap", floor, [](NavMeshSettings& s) { s.snapDistance = -1; }, "snapDistance"},
        {"only a wall",
         [](NavGeometry& g) {
             g.AddBox({0, 1, 0}, Quaternion::identity(), {0.1f, 1, 5});
         },
         {},
         "nothing in the geometry is walkable"},
        {"floor facing down",
         [](NavGeometry& g) {
             g.AddTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5});
             g.AddTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
         },
         {},
         "nothing in the geometry is walkable"},
        {"too wide for the tile grid",
         [](NavGeometry& g) {
             g.AddBox({0, -0.5f, 0}, Quaternion::identity(), {50000, 0.5f, 50000});
         },
         {},
         "tiles"},
        {"too tall for the cell height",
         [&](NavGeometry& g) {
             floor(g);
             g.AddBox({0, 5000, 0}, Quaternion::identity(), {1, 1, 1});
         },
         {},
         "m tall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavGeometry g;
        c.geometry(g);
        NavMeshSettings s;
        if (c.settings) c.settings(s);
        NavMesh mesh;
        EXPECT_FALSE(mesh.Build(g, s));
        EXPECT_FALSE(mesh.isBuilt());
        EXPECT_NE(mesh.error().find(c.message), std::string::npos) << mesh.error();
        EXPECT_EQ(mesh.error().rfind("NavMesh::Build: ", 0), 0u) << mesh.error();
        EXPECT_TRUE(mesh.FindPath({0, 0, 0}, {1, 0, 1}).empty());
    }
}

TEST_F(NavMeshTest, FailedRebuildDropsTheOldMesh) {
    EXPECT_FALSE(mesh.Build(NavGeometry{}));
    EXPECT_FALSE(mesh.isBuilt());
    EXPECT_EQ(mesh.polygonCount(), 0);
    EXPECT_TRUE(mesh.FindPath({-5, 0, 0}, {-5, 0, 3}).empty());
    EXPECT_FALSE(mesh.SamplePosition({-5, 0, 0}, 1));
    NavMeshHit hit;
    EXPECT_TRUE(mesh.Raycast({-5, 0, 0}, {-5, 0, 3}, hit));
    ASSERT_TRUE(mesh.Build(WallWorld::Geometry())) << mesh.error();
    EXPECT_TRUE(mesh.error().empty());
}

TEST(NavMeshBuildTest, UnbuiltMeshAnswersNothing) {
    const NavMesh mesh;
    EXPECT_FALSE(mesh.isBuilt());
    EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {1, 0, 0}).status, NavPathStatus::PathInvalid);
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 100));
    EXPECT_FALSE(mesh.SurfaceHeight({0, 0, 0}, 100));
    EXPECT_FALSE(mesh.RandomPointAround({0, 0, 0}, 1, TestRandom(1)));
}

TEST(NavMeshBuildTest, MovedMeshKeepsWorking) {
    NavMesh built;
    ASSERT_TRUE(built.Build(WallWorld::Geometry()));
    NavMesh moved = std::move(built);
    EXPECT_FALSE(moved.FindPath({-5, 0, 0}, {5, 0, 0}).empty());
}

// --- paths ---

TEST(NavMeshPathTest, PathGoesAroundTheWall) {
    // The wall and the two ends turned together: the path must still go round, whatever the angle.
    for (const float yaw : {0.0f, 30.0f, 45.0f, 90.0f, 135.0f}) {
        SCOPED_TRACE(yaw);
        const Quaternion rotation = Quaternion::Euler(0, yaw, 0);
        auto mesh = WallWorld::Mesh(rotation);
        ASSERT_TRUE(mesh->isBuilt()) << mesh->error();
        const Vector3 start = rotation * Vector3{-3, 0, 0};
        const Vector3 end = rotation * Vector3{3, 0, 0};
        const auto corners = mesh->FindPath(start, end);
        ASSERT_GE(corners.size(), 3u) << "a straight line would cross the wall";
        EXPECT_LT(HorizontalDistance(corners.front(), start), 0.05f);
        EXPECT_LT(HorizontalDistance(corners.back(), end), 0.05f);
        for (std::size_t i = 1; i < corners.size(); ++i) {
            EXPECT_FALSE(SegmentCrossesBox(corners[i - 1], corners[i], WallWorld::kWallCenter, rotation,
                                           WallWorld::kWallHalf + Vector3{kWallOffset, 0, kWallOffset}, kEdgeTolerance))
                << "segment " << i;
        }
        // Round either end of the 12 m wall: at least twice the hypotenuse of 3 by 6 m.
        EXPECT_GT(PathLength(corners), 2 * std::sqrt(3.0f * 3 + 6 * 6));
        EXPECT_LT(PathLength(corners), 2 * std::sqrt(3.0f * 3 + 7 * 7) + 1);
    }
}

TEST_F(NavMeshTest, OpenFloorPathIsOneStraightLine) {
    const auto corners = mesh.FindPath({-5, 0, 7.5f}, {5, 0.5f, 8});
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_NEAR(corners[0].x, -5, 1e-4f);
    EXPECT_NEAR(corners[1].x, 5, 1e-4f);
    EXPECT_NEAR(corners[1].y, 0, kHeightTolerance) << "ends are put on the surface";
}

TEST_F(NavMeshTest, PathToTheSamePointIsTrivial) {
    const auto path = mesh.CalculatePath({-5, 0, 3}, {-5, 0, 3});
    EXPECT_EQ(path.status, NavPathStatus::PathComplete);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(PathLength(path.corners), 1e-4f);
}

TEST_F(NavMeshTest, UnreachableEndGivesNoPathButAPartialOne) {
    struct Case {
        const char* name;
        Vector3 end;
        NavPathStatus status;
    };
    const Case cases[] = {
        {"island past a gap", {16, 0, 0}, NavPathStatus::PathPartial},
        {"top of a crate too high to climb", {6, 1, -6}, NavPathStatus::PathPartial},
        {"far off the mesh", {60, 0, 60}, NavPathStatus::PathInvalid},
        {"high above the floor", {-5, 10, 0}, NavPathStatus::PathInvalid},
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, NavPathStatus::PathInvalid},
    };
    const Vector3 start{-5, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(mesh.FindPath(start, c.end).empty());
        const auto path = mesh.CalculatePath(start, c.end);
        EXPECT_EQ(path.status, c.status);
        if (c.status == NavPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners.empty());
        }
    }
    // The partial path to the island ends at the floor's edge, the point nearest the island.
    const auto partial = mesh.CalculatePath(start, {16, 0, 0});
    ASSERT_FALSE(partial.corners.empty());
    EXPECT_NEAR(partial.corners.back().x, 10 - kWallOffset, kEdgeTolerance);
    EXPECT_NEAR(partial.corners.back().z, 0, kEdgeTolerance);
}

TEST_F(NavMeshTest, StartOffTheMeshGivesNoPath) {
    EXPECT_EQ(mesh.CalculatePath({40, 0, 40}, {-5, 0, 0}).status, NavPathStatus::PathInvalid);
    // Inside the wall is near enough to the mesh: the start snaps to the wall's foot.
    EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {-5, 0, 0}).empty());
}

TEST_F(NavMeshTest, PathsOnAnIslandStayOnIt) {
    const auto corners = mesh.FindPath({15, 0, -1}, {17, 0, 1});
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_TRUE(mesh.FindPath({15, 0, -1}, {-5, 0, 0}).empty());
}

TEST(NavMeshPathTest, StepsAndSlopesWithinTheAgentsLimitsAreWalked) {
    // A platform 4 m wide beyond z = 5 and, from the floor up to it, either a step or a ramp.
    struct Case {
        const char* name;
        float platformHeight;
        float rampDegrees; // 0: no ramp, the platform edge is a step
        bool reachable;
    };
    const Case cases[] = {
        {"low step", 0.2f, 0, true},
        {"high step", 0.7f, 0, false},
        {"gentle ramp", 2, 30, true},
        {"steep ramp", 2, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavGeometry g;
        g.AddBox({0, -0.5f, 0}, Quaternion::identity(), {10, 0.5f, 10});
        const float h = c.platformHeight;
        g.AddBox({0, h / 2, 7}, Quaternion::identity(), {2, h / 2, 2});
        if (c.rampDegrees > 0) {
            const float a = c.rampDegrees * 3.14159265f / 180;
            const float length = h / std::sin(a);
            const Quaternion tilt = Quaternion::Euler(-c.rampDegrees, 0, 0);
            const Vector3 topMiddle{0, h / 2, 5 - h / std::tan(a) / 2};
            g.AddBox(topMiddle - tilt * Vector3{0, 0.1f, 0}, tilt, {2, 0.1f, length / 2 + 0.05f});
        }
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(g)) << mesh.error();
        const Vector3 target{0, h, 8};
        const auto path = mesh.CalculatePath({0, 0, -5}, target);
        EXPECT_EQ(path.status, c.reachable ? NavPathStatus::PathComplete : NavPathStatus::PathPartial);
        if (c.reachable) {
            ASSERT_FALSE(path.corners.empty());
            // Where a polygon spans a step, its height detail may be off by another cell.
            EXPECT_NEAR(path.corners.back().y, h, kHeightTolerance + 0.1f);
        }
    }
}

TEST(NavMeshPathTest, PathsCrossTileSeams) {
    // A 60 m floor in tiles of 8 m: a diagonal across it is still one straight line.
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, Quaternion::identity(), {30, 0.5f, 30});
    NavMeshSettings settings;
    settings.tileSize = 32;
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g, settings)) << mesh.error();
    const auto corners = mesh.FindPath({-25, 0, -25}, {25, 0, 24});
    ASSERT_GE(corners.size(), 2u);
    EXPECT_NEAR(PathLength(corners), Vector3::Distance({-25, 0, -25}, {25, 0, 24}), 0.05f);
}

TEST(NavMeshPathTest, SameGeometryGivesTheSameAnswers) {
    auto a = WallWorld::Mesh();
    auto b = WallWorld::Mesh();
    EXPECT_EQ(a->polygonCount(), b->polygonCount());
    const Vector3 ends[][2] = {{{-5, 0, 0}, {5, 0, 0}}, {{-8, 0, -8}, {8, 0, 8}}, {{3, 0, -9}, {-2, 0, 9}}};
    for (const auto& e : ends) {
        const auto pa = a->FindPath(e[0], e[1]);
        EXPECT_FALSE(pa.empty());
        EXPECT_EQ(pa, b->FindPath(e[0], e[1]));
        EXPECT_EQ(pa, a->FindPath(e[0], e[1])) << "a repeated query answers the same";
    }
}

// --- sampling ---

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;
    };
    const Case cases[] = {
        {"above the floor", {3, 1, 3}, 2, true, {3, 0, 3}},
        {"on the floor", {-4, 0, 2}, 0.3f, true, {-4, 0, 2}},
        {"above the floor, out of reach", {3, 1.5f, 3}, 1, false, {}},
        {"on the island, reachable or not", {16, 0.5f, 1}, 1, true, {16, 0, 1}},
        {"on the crate", {6, 1.2f, -6}, 0.5f, true, {6, 1, -6}},
        {"inside the wall", {-0.1f, 0, 3}, 2, true, {-0.25f - kWallOffset, 0, 3}},
        {"beyond the floor's edge", {11, 0, 2}, 3, true, {10 - kWallOffset, 0, 2}},
        {"far away", {50, 0, 50}, 5, false, {}},
        {"negative distance", {3, 0, 3}, -1, false, {}},
        {"distance not a number", {3, 0, 3}, nan, false, {}},
        {"point not a number", {nan, 0, 3}, 5, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = mesh.SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(p.has_value(), c.found);
        if (!p) continue;
        EXPECT_NEAR(p->x, c.expected.x, kEdgeTolerance);
        EXPECT_NEAR(p->y, c.expected.y, kHeightTolerance);
        EXPECT_NEAR(p->z, c.expected.z, kEdgeTolerance);
        EXPECT_LE(Vector3::Distance(*p, c.point), c.maxDistance);
    }
}

TEST_F(NavMeshTest, SurfaceHeightIsStraightBelowOrAbove) {
    struct Case {
        const char* name;
        Vector3 point;
        float maxVertical;
        bool found;
        float height;
    };
    const Case cases[] = {
        {"floor below", {-3, 1, 2}, 2, true, 0},
        {"floor above", {-3, -0.5f, 2}, 1, true, 0},
        {"crate top nearer than the floor", {6, 2, -6}, 3, true, 1},
        {"crate top out of vertical reach", {6, -0.2f, -6}, 1, false, 0},
        {"inside the wall's footprint", {0, 0, 0}, 5, false, 0},
        {"out of vertical reach", {-3, 3, 2}, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto h = mesh.SurfaceHeight(c.point, c.maxVertical);
        ASSERT_EQ(h.has_value(), c.found);
        if (h) {
            EXPECT_NEAR(*h, c.height, kHeightTolerance);
        }
    }
}

// --- walking rays ---

TEST_F(NavMeshTest, RaycastStopsAtTheEdgesOfTheMesh) {
    struct Case {
        const char* name;
        Vector3 start, end;
        bool blocked;
        Vector3 stop;   // expected hit.position
        Vector3 normal; // expected hit.normal (x and z)
    };
    const float wallSide = -0.25f - kWallOffset;
    const Case cases[] = {
        {"clear line", {-5, 0, 8}, {5, 0, 8}, false, {5, 0, 8}, {0, 0, 0}},
        {"into the wall", {-5, 0, 0}, {5, 0, 0}, true, {wallSide, 0, 0}, {-1, 0, 0}},
        {"off the floor's edge", {5, 0, 2}, {15, 0, 2}, true, {10 - kWallOffset, 0, 2}, {-1, 0, 0}},
        {"toward the crate", {6, 0, 0}, {6, 0, -10}, true, {6, 0, -4.5f + kWallOffset}, {0, 0, 1}},
        {"zero length", {-5, 0, 3}, {-5, 0, 3}, false, {-5, 0, 3}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(mesh.Raycast(c.start, c.end, hit), c.blocked);
        EXPECT_EQ(hit.hit, c.blocked);
        EXPECT_NEAR(hit.position.x, c.stop.x, kEdgeTolerance);
        EXPECT_NEAR(hit.position.y, c.stop.y, kHeightTolerance);
        EXPECT_NEAR(hit.position.z, c.stop.z, kEdgeTolerance);
        // Mesh edges are simplified within a cell or so, so a wall's edge may lean a little.
        EXPECT_NEAR(hit.normal.x, c.normal.x, 0.1f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 0.1f);
        EXPECT_NEAR(hit.distance, HorizontalDistance(c.start, hit.position), 0.25f);
    }
}

TEST_F(NavMeshTest, RaycastFromOffTheMeshIsBlockedAtOnce) {
    NavMeshHit hit;
    EXPECT_TRUE(mesh.Raycast({40, 0, 40}, {-5, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_EQ(hit.position, (Vector3{40, 0, 40}));
    EXPECT_EQ(hit.distance, 0);
}

// --- wandering ---

TEST_F(NavMeshTest, RandomPointsAreOnTheMeshWithinTheCircleAndReachable) {
    struct Case {
        const char* name;
        Vector3 center;
        float radius;
    };
    const Case cases[] = {
        {"open floor", {-5, 0, 0}, 3},        {"beside the wall", {-1.5f, 0, 0}, 3}, {"floor corner", {9, 0, 9}, 4},
        {"small circle", {-5, 0, -5}, 0.05f}, {"around the crate", {6, 0, -3}, 6},
    };
    TestRandom random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < 100; ++i) {
            const auto p = mesh.RandomPointAround(c.center, c.radius, std::ref(random));
            ASSERT_TRUE(p);
            EXPECT_LE(HorizontalDistance(*p, c.center), c.radius * 1.0001f + 1e-4f);
            const auto onMesh = mesh.SamplePosition(*p, 0.01f);
            ASSERT_TRUE(onMesh) << p->x << ", " << p->z;
            EXPECT_FALSE(mesh.FindPath(c.center, *p).empty());
            minX = std::min(minX, p->x);
            maxX = std::max(maxX, p->x);
        }
        // Never on the far side of the wall or on the crate, both out of reach within the circle.
        if (c.center.x < 0) {
            EXPECT_LT(maxX, 0);
        }
        // Spread over the circle, not stuck in one place.
        EXPECT_GT(maxX - minX, c.radius * 0.5f);
    }
}

TEST_F(NavMeshTest, RandomPointsFollowTheRandomSource) {
    TestRandom a(42), b(42), c(43);
    int different = 0;
    for (int i = 0; i < 20; ++i) {
        const auto pa = mesh.RandomPointAround({-5, 0, 0}, 4, std::ref(a));
        const auto pb = mesh.RandomPointAround({-5, 0, 0}, 4, std::ref(b));
        const auto pc = mesh.RandomPointAround({-5, 0, 0}, 4, std::ref(c));
        ASSERT_TRUE(pa && pb && pc);
        EXPECT_EQ(*pa, *pb);
        different += *pa != *pc;
    }
    EXPECT_GT(different, 15);
}

TEST_F(NavMeshTest, RandomPointAroundCopesWithBadInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A source that strays out of [0, 1) is clamped into it.
    for (const float value : {nan, -1.0f, 1.0f, 7.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(value);
        const auto p = mesh.RandomPointAround({-5, 0, 0}, 2, [value] { return value; });
        ASSERT_TRUE(p);
        EXPECT_LE(HorizontalDistance(*p, {-5, 0, 0}), 2.0002f);
    }
    EXPECT_FALSE(mesh.RandomPointAround({40, 0, 40}, 2, TestRandom(1))) << "centre off the mesh";
    EXPECT_FALSE(mesh.RandomPointAround({-5, 0, 0}, -1, TestRandom(1)));
    EXPECT_FALSE(mesh.RandomPointAround({-5, 0, 0}, nan, TestRandom(1)));
    EXPECT_FALSE(mesh.RandomPointAround({-5, 0, 0}, 2, std::function<float()>{}));
    const auto centre = mesh.RandomPointAround({-5, 0.5f, 0}, 0, TestRandom(1));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(HorizontalDistance(*centre, {-5, 0, 0}), 0, 1e-4f);
}
