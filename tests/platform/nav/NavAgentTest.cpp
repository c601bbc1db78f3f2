#include "platform/nav/NavAgent.h"

#include "platform/nav/NavTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace navtest;
using platform::NavAgent;
using platform::NavPathStatus;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mesh->isBuilt()) << mesh->error();
        ASSERT_TRUE(agent.Warp({-5, 0, 0}));
    }

    // Steps until the agent has no path left, at most maxFrames; returns the frames taken.
    int RunUntilArrived(int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            agent.Update(kDt);
            if (!agent.hasPath()) return frame;
        }
        return maxFrames + 1;
    }

    std::shared_ptr<NavMesh> mesh = WallWorld::Mesh();
    NavAgent agent{mesh};
};

} // namespace

TEST_F(NavAgentTest, WalksAroundTheWallToTheDestination) {
    const Vector3 target{5, 0, 0};
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathComplete);
    const float planned = agent.remainingDistance();
    EXPECT_GT(planned, 2 * std::sqrt(5.0f * 5 + 6 * 6));

    float previousRemaining = planned;
    float previousSpeed = 0;
    Vector3 previous = agent.position();
    Quaternion previousRotation = agent.rotation();
    int frames = 0;
    while (agent.hasPath() && frames < 1000) {
        agent.Update(kDt);
        ++frames;
        const Vector3 p = agent.position();
        // Never through the wall, never faster than its speed, never a jump in speed or facing.
        EXPECT_FALSE(
            SegmentCrossesBox(previous, p, WallWorld::kWallCenter, Quaternion::identity(), WallWorld::kWallHalf, 0))
            << "frame " << frames;
        const float speed = HorizontalDistance(previous, p) / kDt;
        EXPECT_LE(speed, agent.speed + 1e-3f) << "frame " << frames;
        if (agent.hasPath()) { // the arrival itself halts from a crawl
            EXPECT_LE(std::fabs(agent.velocity().magnitude() - previousSpeed), agent.acceleration * kDt + 1e-3f)
                << "frame " << frames;
        }
        EXPECT_LE(Quaternion::Angle(previousRotation, agent.rotation()), agent.angularSpeed * kDt + 1e-2f);
        EXPECT_LE(agent.remainingDistance(), previousRemaining + 1e-4f);
        EXPECT_NEAR(p.y, 0, 0.12f) << "stands on the floor";
        previous = p;
        previousSpeed = agent.velocity().magnitude();
        previousRotation = agent.rotation();
        previousRemaining = agent.remainingDistance();
    }
    // About planned / speed seconds, plus a little for starting and braking.
    EXPECT_LT(frames, planned / agent.speed * 60 + 60);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(HorizontalDistance(agent.position(), target), 0.01f);
    EXPECT_NEAR(agent.remainingDistance(), 0, 1e-3f);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    // Faces its last leg, which heads toward +X and back in.
    const Vector3 facing = agent.rotation() * Vector3::forward();
    EXPECT_GT(facing.x, 0.3f);
}

TEST_F(NavAgentTest, StopsAtTheStoppingDistance) {
    for (const bool autoBraking : {true, false}) {
        SCOPED_TRACE(autoBraking);
        ASSERT_TRUE(agent.Warp({-5, 0, 8}));
        agent.stoppingDistance = 2;
        agent.autoBraking = autoBraking;
        ASSERT_TRUE(agent.SetDestination({5, 0, 8}));
        float lastSpeed = 0;
        for (int frame = 0; frame < 600 && agent.hasPath(); ++frame) {
            lastSpeed = agent.velocity().magnitude();
            agent.Update(kDt);
        }
        EXPECT_FALSE(agent.hasPath());
        EXPECT_NEAR(agent.position().x, 3, 0.01f);
        EXPECT_NEAR(agent.remainingDistance(), 2, 0.01f);
        // Braking slows it down to a crawl; without it the agent halts from full speed.
        if (autoBraking) {
            EXPECT_LT(lastSpeed, 0.5f);
        } else {
            EXPECT_NEAR(lastSpeed, agent.speed, 1e-3f);
        }
    }
}

TEST_F(NavAgentTest, AcceleratesFromRest) {
    agent.acceleration = 2;
    ASSERT_TRUE(agent.SetDestination({-5, 0, 9}));
    agent.Update(kDt);
    EXPECT_NEAR(agent.velocity().magnitude(), 2 * kDt, 1e-4f);
    for (int i = 0; i < 59; ++i) agent.Update(kDt);
    EXPECT_NEAR(agent.velocity().magnitude(), 2, 1e-3f) << "one second at 2 m/s²";
}

TEST_F(NavAgentTest, IsStoppedBrakesAndKeepsThePath) {
    ASSERT_TRUE(agent.SetDestination({-5, 0, 9}));
    for (int i = 0; i < 60; ++i) agent.Update(kDt);
    agent.isStopped = true;
    for (int i = 0; i < 60; ++i) agent.Update(kDt);
    const Vector3 held = agent.position();
    agent.Update(kDt);
    EXPECT_EQ(agent.position(), held);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    EXPECT_TRUE(agent.hasPath());
    agent.isStopped = false;
    EXPECT_LE(RunUntilArrived(600), 600);
    EXPECT_LT(HorizontalDistance(agent.position(), {-5, 0, 9}), 0.01f);
}

TEST_F(NavAgentTest, DisabledAgentNeitherMovesNorPlans) {
    ASSERT_TRUE(agent.SetDestination({-5, 0, 9}));
    agent.Update(kDt);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.enabled());
    EXPECT_FALSE(agent.hasPath()) << "disabling drops the path";
    const Vector3 held = agent.position();
    agent.Update(kDt);
    EXPECT_EQ(agent.position(), held);
    EXPECT_FALSE(agent.SetDestination({-5, 0, 9}));
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.SetDestination({-5, 0, 9}));
}

TEST_F(NavAgentTest, UnreachableDestinationWalksToTheNearestPoint) {
    ASSERT_TRUE(agent.SetDestination({16, 0, 0}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathPartial);
    EXPECT_NEAR(agent.destination().x, 9.6f, 0.3f);
    EXPECT_LE(RunUntilArrived(1200), 1200);
    EXPECT_NEAR(agent.position().x, agent.destination().x, 0.01f);
}

TEST_F(NavAgentTest, BadDestinationIsRefusedAndTheWalkGoesOn) {
    ASSERT_TRUE(agent.SetDestination({-5, 0, 9}));
    agent.Update(kDt);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(agent.SetDestination({60, 0, 60}));
    EXPECT_FALSE(agent.SetDestination({nan, 0, 0}));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.destination().z, 9, 0.01f);
}

TEST_F(NavAgentTest, BadStepsAreIgnored) {
    ASSERT_TRUE(agent.SetDestination({-5, 0, 9}));
    const Vector3 start = agent.position();
    for (const float dt :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        agent.Update(dt);
        EXPECT_EQ(agent.position(), start) << dt;
    }
    // A long step walks far but never past the destination.
    agent.Update(100);
    EXPECT_LE(HorizontalDistance(agent.position(), start), 9.01f);
}

TEST_F(NavAgentTest, WarpPutsTheAgentOnTheMesh) {
    EXPECT_TRUE(agent.Warp({3, 1.5f, 3}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.position().y, 0, 0.12f);
    EXPECT_FALSE(agent.hasPath());

    EXPECT_FALSE(agent.Warp({50, 0, 50}));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.position(), (Vector3{50, 0, 50}));
    EXPECT_FALSE(agent.SetDestination({-5, 0, 0})) << "no path from off the mesh";

    NavAgent loose;
    EXPECT_FALSE(loose.Warp({1, 0, 1}));
    EXPECT_FALSE(loose.SetDestination({2, 0, 2})) << "no mesh at all";
    loose.Update(kDt);
}

TEST(NavAgentRampTest, ClimbsARampOnItsSurface) {
    // From the floor up a 30° ramp to a platform 2 m high.
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, Quaternion::identity(), {10, 0.5f, 10});
    g.AddBox({0, 1, 7}, Quaternion::identity(), {2, 1, 2});
    const float length = 2 / std::sin(30 * 3.14159265f / 180);
    const Quaternion tilt = Quaternion::Euler(-30, 0, 0);
    const Vector3 topMiddle{0, 1, 5 - 2 / std::tan(30 * 3.14159265f / 180) / 2};
    g.AddBox(topMiddle - tilt * Vector3{0, 0.1f, 0}, tilt, {2, 0.1f, length / 2 + 0.05f});
    auto mesh = std::make_shared<NavMesh>();
    ASSERT_TRUE(mesh->Build(g)) << mesh->error();

    NavAgent agent(mesh);
    ASSERT_TRUE(agent.Warp({0, 0, -6}));
    ASSERT_TRUE(agent.SetDestination({0, 2, 8}));
    for (int frame = 0; frame < 1200 && agent.hasPath(); ++frame) {
        agent.Update(kDt);
        const Vector3 p = agent.position();
        // The surface under the agent: floor, then the ramp, then the platform.
        float ground = 0;
        if (p.z > 5)
            ground = 2;
        else if (p.z > topMiddle.z * 2 - 5)
            ground = (p.z - (topMiddle.z * 2 - 5)) * std::tan(30 * 3.14159265f / 180);
        EXPECT_NEAR(p.y, ground, 0.3f) << "z " << p.z;
    }
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(agent.position().y, 2, 0.2f);
}

TEST(NavAgentDeterminismTest, SameStepsGiveTheSameWalk) {
    // Two meshes built apart and two agents given the same orders walk in step, bit for bit.
    auto meshA = WallWorld::Mesh(), meshB = WallWorld::Mesh();
    NavAgent a(meshA), b(meshB);
    TestRandom randomA(3), randomB(3);
    for (NavAgent* agent : {&a, &b}) {
        agent->speed = 4.5f;
        agent->stoppingDistance = 0.3f;
        ASSERT_TRUE(agent->Warp({-5, 0, -5}));
    }
    for (int frame = 0; frame < 1800; ++frame) {
        if (frame % 240 == 0) {
            const auto ta = meshA->RandomPointAround(a.position(), 8, std::ref(randomA));
            const auto tb = meshB->RandomPointAround(b.position(), 8, std::ref(randomB));
            ASSERT_TRUE(ta && tb);
            ASSERT_EQ(*ta, *tb);
            EXPECT_TRUE(a.SetDestination(*ta));
            EXPECT_TRUE(b.SetDestination(*tb));
        }
        a.Update(kDt);
        b.Update(kDt);
        ASSERT_EQ(a.position(), b.position()) << "frame " << frame;
        ASSERT_EQ(a.rotation(), b.rotation()) << "frame " << frame;
    }
}
