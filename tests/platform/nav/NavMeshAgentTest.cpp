#include "platform/nav/NavMeshAgent.h"

#include "platform/engine/Engine.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSceneData.h"
#include "platform/nav/NavTestScenes.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using namespace platform;
using navtest::HorizontalDistance;
using navtest::Soldier;
using navtest::WallSceneObjects;
using testing_support::kFrame;
using testing_support::StepFrames;

namespace {

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterNavComponents(engine.registry()); }

    // Loads the wall scene with extra objects and returns the agent of the named one.
    NavMeshAgent* LoadWith(nlohmann::json extra, const std::string& soldier = "Soldier") {
        auto objects = WallSceneObjects();
        for (auto& o : extra) objects.push_back(o);
        if (!engine.scenes().LoadSceneFromData("Walls", {{"objects", objects}})) return nullptr;
        GameObject* go = engine.Find(soldier);
        return go ? go->GetComponent<NavMeshAgent>() : nullptr;
    }

    // Steps until the agent has no path left; returns the frames taken (maxFrames + 1 if it never arrived).
    int WalkUntilArrived(NavMeshAgent& agent, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            engine.Step(kFrame);
            if (!agent.hasPath()) return frame;
        }
        return maxFrames + 1;
    }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

} // namespace

TEST_F(NavMeshAgentTest, WalksItsObjectAroundTheWall) {
    NavMeshAgent* agent = LoadWith({Soldier("Soldier", {-5, 0, 0}, {{"speed", 5}})});
    ASSERT_NE(agent, nullptr);
    Transform& t = agent->transform();
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    Vector3 previous = t.position();
    for (int frame = 0; frame < 600 && agent->hasPath(); ++frame) {
        engine.Step(kFrame);
        EXPECT_FALSE(navtest::SegmentCrossesBox(previous, t.position(), {0, 1.5f, 0}, Quaternion::identity(),
                                                {0.25f, 1.5f, 6}, 0));
        EXPECT_LE(HorizontalDistance(previous, t.position()), 5 * kFrame + 1e-3f);
        previous = t.position();
    }
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(HorizontalDistance(t.position(), {5, 0, 0}), 0.01f);
    EXPECT_NEAR(t.position().y, 0, 0.12f);
    EXPECT_GT(t.forward().x, 0.3f) << "faces its last leg";
}

TEST_F(NavMeshAgentTest, FieldsComeFromData) {
    NavMeshAgent* agent = LoadWith({Soldier("Soldier", {-5, 0, 0},
                                            {{"speed", 2},
                                             {"angularSpeed", 90},
                                             {"acceleration", 4},
                                             {"stoppingDistance", 1.5f},
                                             {"radius", 0.3f},
                                             {"height", 1.7f},
                                             {"autoBraking", false},
                                             {"updateRotation", false},
                                             {"isStopped", false}})});
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 2);
    EXPECT_EQ(agent->angularSpeed, 90);
    EXPECT_EQ(agent->acceleration, 4);
    EXPECT_EQ(agent->stoppingDistance, 1.5f);
    EXPECT_EQ(agent->radius, 0.3f);
    EXPECT_EQ(agent->height, 1.7f);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_FALSE(agent->updateRotation);

    // The settings take effect: top speed 2, stops 1.5 m short, keeps its facing.
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    float fastest = 0;
    for (int frame = 0; frame < 600 && agent->hasPath(); ++frame) {
        engine.Step(kFrame);
        fastest = std::max(fastest, agent->velocity().magnitude());
    }
    EXPECT_NEAR(fastest, 2, 1e-3f);
    EXPECT_NEAR(agent->transform().position().z, 6.5f, 0.02f);
    EXPECT_EQ(agent->transform().rotation(), Quaternion::identity());
}

TEST_F(NavMeshAgentTest, BadFieldsAreReportedWithObjectAndKey) {
    struct Case {
        nlohmann::json fields;
        const char* key;
    };
    const Case cases[] = {
        {{{"speed", -1}}, "speed"},
        {{{"acceleration", -0.5f}}, "acceleration"},
        {{{"stoppingDistance", -2}}, "stoppingDistance"},
        {{{"height", 0}}, "height"},
        {{{"speed", "fast"}}, "speed"},
        {{{"sped", 3}}, "sped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testing_support::LogCatcher log;
        EXPECT_EQ(LoadWith({Soldier("Rifleman", {-5, 0, 0}, c.fields)}, "Rifleman"), nullptr);
        ASSERT_FALSE(log.errors().empty());
        const std::string& line = log.errors()[0];
        EXPECT_NE(line.find("Rifleman"), std::string::npos) << line;
        EXPECT_NE(line.find("NavMeshAgent"), std::string::npos) << line;
        EXPECT_NE(line.find(c.key), std::string::npos) << line;
    }
}

TEST_F(NavMeshAgentTest, SpawnedAgentStartsWhereItIsPut) {
    // As a spawner does it: the template's agent starts disabled, the object is moved to a spawn
    // point, activated and its agent enabled.
    auto tmpl = Soldier("Enemy", {0, 0, 0});
    tmpl["components"][0]["enabled"] = false;
    const auto source = Template::FromJson(tmpl, "Game/Enemy/Rifleman");
    ASSERT_TRUE(engine.scenes().LoadSceneFromData("Walls", {{"objects", WallSceneObjects()}}));
    GameObject* enemy = engine.Instantiate(*source);
    ASSERT_NE(enemy, nullptr);
    enemy->SetActive(false);
    enemy->transform().SetPosition({-6, 0.5f, -8});
    NavMeshAgent* agent = enemy->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->SetDestination({6, 0, -8})) << "not while disabled";
    enemy->SetActive(true);
    agent->SetEnabled(true);
    ASSERT_TRUE(agent->SetDestination({6, 0, -8}));
    EXPECT_LE(WalkUntilArrived(*agent, 600), 600);
    EXPECT_LT(HorizontalDistance(enemy->transform().position(), {6, 0, -8}), 0.01f);
}

TEST_F(NavMeshAgentTest, MovingTheObjectFromOutsideDropsThePath) {
    NavMeshAgent* agent = LoadWith({Soldier("Soldier", {-5, 0, 0})});
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    StepFrames(engine, 10);
    agent->transform().SetPosition({-8, 1, -8});
    engine.Step(kFrame);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(HorizontalDistance(agent->transform().position(), {-8, 0, -8}), 1e-3f);
    EXPECT_NEAR(agent->transform().position().y, 0, 0.12f) << "put on the mesh";
    // New orders start from there.
    ASSERT_TRUE(agent->SetDestination({-8, 0, -4}));
    EXPECT_LE(WalkUntilArrived(*agent, 300), 300);
    EXPECT_LT(HorizontalDistance(agent->transform().position(), {-8, 0, -4}), 0.01f);
}

TEST_F(NavMeshAgentTest, DisablingStopsTheWalk) {
    NavMeshAgent* agent = LoadWith({Soldier("Soldier", {-5, 0, 0})});
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    StepFrames(engine, 30);
    agent->SetEnabled(false);
    const Vector3 held = agent->transform().position();
    StepFrames(engine, 30);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({-5, 0, 8}));

    agent->isStopped = true;
    agent->SetEnabled(true);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
    StepFrames(engine, 30);
    EXPECT_EQ(agent->transform().position(), held) << "isStopped holds it";
    agent->isStopped = false;
    EXPECT_LE(WalkUntilArrived(*agent, 600), 600);
}

TEST_F(NavMeshAgentTest, WarpAndPartialPaths) {
    NavMeshAgent* agent = LoadWith({Soldier("Soldier", {-5, 0, 0})});
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->Warp({2, 1.5f, 2}));
    EXPECT_LT(HorizontalDistance(agent->transform().position(), {2, 0, 2}), 1e-3f);
    EXPECT_NEAR(agent->transform().position().y, 0, 0.12f);

    ASSERT_TRUE(agent->SetDestination({16, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::PathPartial);
    EXPECT_LE(WalkUntilArrived(*agent, 600), 600);
    EXPECT_NEAR(agent->transform().position().x, 9.6f, 0.3f) << "at the edge nearest the island";

    EXPECT_FALSE(agent->SetDestination({80, 0, 80}));
    // Too far from the mesh to be put on it: left where it was asked to go, off the mesh.
    EXPECT_FALSE(agent->Warp({2, 5, 2}));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->transform().position(), (Vector3{2, 5, 2}));
    EXPECT_FALSE(agent->SetDestination({-5, 0, 0}));
}

TEST_F(NavMeshAgentTest, FollowsTheMeshOfANewScene) {
    NavMeshAgent* first = LoadWith({Soldier("Soldier", {-5, 0, 0})});
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->SetDestination({-5, 0, 5}));
    // A kept object's agent moves onto the next scene's mesh, where it stands.
    engine.DontDestroyOnLoad(&first->gameObject());
    ASSERT_TRUE(engine.scenes().LoadSceneFromData(
        "Yard", {{"objects", {navtest::BoxObject("Yard", {-5, -0.5f, 0}, {40, 1, 40})}}}));
    engine.Step(kFrame);
    EXPECT_FALSE(first->hasPath());
    ASSERT_TRUE(first->SetDestination({10, 0, 0})) << "the wall is gone";
    EXPECT_EQ(first->navMesh()->FindPath(first->transform().position(), {10, 0, 0}).size(), 2u);
    EXPECT_LE(WalkUntilArrived(*first, 600), 600);

    // In a scene without a mesh an agent stays put and takes no orders.
    ASSERT_TRUE(engine.scenes().LoadSceneFromData("Menu", {{"objects", nlohmann::json::array()}}));
    const Vector3 held = first->transform().position();
    StepFrames(engine, 5);
    EXPECT_EQ(first->transform().position(), held);
    EXPECT_FALSE(first->SetDestination({0, 0, 0}));
    EXPECT_FALSE(first->isOnNavMesh());
}

TEST(NavMeshAgentDeterminismTest, SameRunGivesTheSameWalk) {
    const auto run = [] {
        testing_support::TempFolder data;
        Engine engine{Engine::Options{data.root(), 5}};
        RegisterNavComponents(engine.registry());
        auto objects = WallSceneObjects();
        objects.push_back(Soldier("A", {-5, 0, -5}, {{"speed", 4}}));
        objects.push_back(Soldier("B", {5, 0, 5}, {{"angularSpeed", 300}}));
        engine.scenes().LoadSceneFromData("Walls", {{"objects", objects}});
        std::vector<Vector3> track;
        auto* a = engine.Find("A")->GetComponent<NavMeshAgent>();
        auto* b = engine.Find("B")->GetComponent<NavMeshAgent>();
        const auto mesh = engine.Get<NavMeshSurface>().navMesh();
        for (int frame = 0; frame < 900; ++frame) {
            if (frame % 200 == 0) {
                for (NavMeshAgent* agent : {a, b}) {
                    const auto p = mesh->RandomPointAround(agent->transform().position(), 9,
                                                           [&engine] { return engine.random().value(); });
                    if (p) agent->SetDestination(*p);
                }
            }
            engine.Step(kFrame);
            track.push_back(a->transform().position());
            track.push_back(b->transform().position());
        }
        return track;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
}
