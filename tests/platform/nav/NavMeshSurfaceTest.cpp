#include "platform/nav/NavMeshSurface.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMeshBox.h"
#include "platform/nav/NavSceneData.h"
#include "platform/nav/NavTestScenes.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using namespace platform;
using navtest::BoxObject;
using navtest::WallSceneObjects;

namespace {

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterNavComponents(engine.registry()); }

    bool Load(const std::string& name, nlohmann::json objects) {
        return engine.scenes().LoadSceneFromData(name, {{"objects", std::move(objects)}});
    }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

} // namespace

TEST_F(NavMeshSurfaceTest, BuildsTheSceneMeshFromItsBoxesWhenItLoads) {
    ASSERT_TRUE(Load("Walls", WallSceneObjects()));
    NavMeshSurface* surface = engine.Find<NavMeshSurface>();
    ASSERT_NE(surface, nullptr) << "the boxes bring the system in";
    const auto mesh = surface->navMesh();
    ASSERT_TRUE(mesh);
    // The wall, 3 m tall from its parent's scale, blocks the straight way.
    const auto corners = mesh->FindPath({-3, 0, 0}, {3, 0, 0});
    ASSERT_GE(corners.size(), 3u);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        EXPECT_FALSE(navtest::SegmentCrossesBox(corners[i - 1], corners[i], {0, 1.5f, 0}, Quaternion::identity(),
                                                {0.25f, 1.5f, 6}, 0));
    }
    EXPECT_TRUE(mesh->FindPath({-3, 0, 0}, {16, 0, 0}).empty()) << "the island stays apart";
    EXPECT_TRUE(mesh->SamplePosition({16, 0, 0}, 0.5f));
}

TEST_F(NavMeshSurfaceTest, BoxesArePlacedByTheirTransformAndFields) {
    // A wall turned by 90 degrees runs along x; a box's own centre shifts it.
    auto objects = nlohmann::json::array({BoxObject("Floor", {0, -0.5f, 0}, {20, 1, 20})});
    auto wall = BoxObject("Wall", {0, 0, 0}, {0.5f, 3, 12}, {0, 90, 0});
    wall["components"][0]["center"] = {0, 1.5f, 0};
    objects.push_back(wall);
    ASSERT_TRUE(Load("Turned", objects));
    const auto mesh = engine.Get<NavMeshSurface>().navMesh();
    ASSERT_TRUE(mesh);
    EXPECT_GE(mesh->FindPath({0, 0, -3}, {0, 0, 3}).size(), 3u) << "blocked along z";
    EXPECT_EQ(mesh->FindPath({-3, 0, -2}, {3, 0, -2}).size(), 2u) << "open along x";
    EXPECT_FALSE(mesh->SamplePosition({0, 3, 0}, 0.3f)) << "the wall is too thin to stand on";
}

TEST_F(NavMeshSurfaceTest, InactiveObjectsAndDisabledBoxesAreLeftOut) {
    for (const char* how : {"inactive object", "disabled box"}) {
        SCOPED_TRACE(how);
        auto objects = nlohmann::json::array({BoxObject("Floor", {0, -0.5f, 0}, {20, 1, 20})});
        auto wall = BoxObject("Wall", {0, 1.5f, 0}, {0.5f, 3, 12});
        if (std::string(how) == "inactive object")
            wall["active"] = false;
        else
            wall["components"][0]["enabled"] = false;
        objects.push_back(wall);
        ASSERT_TRUE(Load(how, objects));
        const auto mesh = engine.Get<NavMeshSurface>().navMesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->FindPath({-3, 0, 0}, {3, 0, 0}).size(), 2u);
    }
}

TEST_F(NavMeshSurfaceTest, EachSceneGetsItsOwnMesh) {
    ASSERT_TRUE(Load("First", WallSceneObjects()));
    NavMeshSurface& surface = engine.Get<NavMeshSurface>();
    const auto first = surface.navMesh();
    const unsigned firstVersion = surface.version();
    ASSERT_TRUE(Load("Second", nlohmann::json::array({BoxObject("Floor", {100, -0.5f, 0}, {10, 1, 10})})));
    const auto second = surface.navMesh();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_NE(surface.version(), firstVersion);
    EXPECT_TRUE(second->SamplePosition({100, 0, 0}, 0.5f));
    EXPECT_FALSE(second->SamplePosition({-5, 0, 0}, 0.5f));
    EXPECT_TRUE(first->SamplePosition({-5, 0, 0}, 0.5f)) << "whoever still holds the old mesh may use it";

    // A scene with no static geometry has no mesh, and that is no error.
    testing_support::LogCatcher log;
    ASSERT_TRUE(Load("Menu", nlohmann::json::array({{{"name", "Canvas"}}})));
    EXPECT_FALSE(surface.navMesh());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(NavMeshSurfaceTest, FailedBuildIsLoggedWithTheScene) {
    engine.Get<NavMeshSurface>().settings.cellSize = 0;
    testing_support::LogCatcher log;
    ASSERT_TRUE(Load("Broken", WallSceneObjects()));
    EXPECT_FALSE(engine.Get<NavMeshSurface>().navMesh());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("scene \"Broken\""), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("cellSize"), std::string::npos) << log.errors()[0];
}

TEST_F(NavMeshSurfaceTest, BadBoxDataIsReported) {
    testing_support::LogCatcher log;
    auto objects = nlohmann::json::array({BoxObject("Crate", {0, 0, 0}, {1, -1, 1})});
    EXPECT_FALSE(Load("Bad", objects));
    ASSERT_FALSE(log.errors().empty());
    const std::string& line = log.errors()[0];
    EXPECT_NE(line.find("Crate"), std::string::npos) << line;
    EXPECT_NE(line.find("size"), std::string::npos) << line;
}

TEST_F(NavMeshSurfaceTest, GeometryCanComeFromAnotherSource) {
    // A system made after the scene loaded builds on first use, from whatever source it is given.
    ASSERT_TRUE(Load("Plain", nlohmann::json::array({{{"name", "Marker"}, {"position", {40, 0, 40}}}})));
    NavMeshSurface& surface = engine.Get<NavMeshSurface>();
    surface.SetGeometrySource([](Scene& scene, NavGeometry& g) {
        for (GameObject* root : scene.roots()) {
            g.AddBox(root->transform().position() + Vector3{0, -0.5f, 0}, Quaternion::identity(), {5, 0.5f, 5});
        }
    });
    const auto mesh = surface.navMesh();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->SamplePosition({42, 0, 42}, 0.5f));
    surface.SetGeometrySource({});
    surface.Build(engine.scenes().activeScene());
    EXPECT_FALSE(surface.navMesh()) << "back to boxes, of which the scene has none";
}

TEST_F(NavMeshSurfaceTest, StaticBoxCollidersAreGroundAndObstaclesButWalkersAndBodiesAreNot) {
    RegisterPlatformComponents(engine.registry());
    auto collider = [](const char* name, Vector3 pos, Vector3 scale, nlohmann::json extra = nlohmann::json::array()) {
        nlohmann::json comps = nlohmann::json::array({{{"type", "BoxCollider"}}});
        for (auto& c : extra) comps.push_back(c);
        return nlohmann::json{{"name", name},
                              {"position", {pos.x, pos.y, pos.z}},
                              {"scale", {scale.x, scale.y, scale.z}},
                              {"components", comps}};
    };
    auto objects = nlohmann::json::array({
        collider("Ground", {0, -0.5f, 0}, {20, 1, 20}),
        collider("Wall", {0, 1.5f, 0}, {0.5f, 3, 12}),
        // A soldier's body part (under its agent) and a barrel (a rigid body) are not obstacles.
        {{"name", "Soldier"},
         {"position", {0, 0, 8}},
         {"components", {{{"type", "NavMeshAgent"}}}},
         {"children", {collider("Chest", {0, 1, 0}, {6, 2, 1})}}},
        collider("Barrel", {-6, 1, -8}, {6, 2, 1}, {{{"type", "Rigidbody"}}}),
    });
    ASSERT_TRUE(Load("Colliders", objects));
    const auto mesh = engine.Get<NavMeshSurface>().navMesh();
    ASSERT_TRUE(mesh);
    EXPECT_GE(mesh->FindPath({-3, 0, 0}, {3, 0, 0}).size(), 3u) << "around the wall";
    EXPECT_EQ(mesh->FindPath({-3, 0, 8}, {3, 0, 8}).size(), 2u) << "straight through where the soldier stands";
    EXPECT_EQ(mesh->FindPath({-9, 0, -8}, {-3, 0, -8}).size(), 2u) << "straight through the barrel";
}
