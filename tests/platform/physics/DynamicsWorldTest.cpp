/*
 * Checks a rigid-body world from the outside: each test builds its own DynamicsWorld, adds bodies
 * through small description helpers, steps it, and reads back poses, velocities, sleep states and
 * counts. No state is shared between tests, so they can run in any order. Expected values come
 * from hand-worked mechanics with a tolerance, except where exact equality is the point, as for
 * repeated runs and for bodies that must not have moved at all. Bodies, joints and contact groups
 * are handled by ids, and several tests go on using an id after its body is removed to pin down
 * what the world then answers.
 */
#include "platform/physics/DynamicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The usual step. Tests whose expected numbers depend on the step length, such as the ones on
// gravity and force modes, pass their own step instead.
constexpr float kDt = 1.0f / 60;

// Fields not set here keep the BodyDesc defaults, and the tests count on those leaving gravity and
// collisions on. A mass of 0 makes the body static, which KindsOfBody uses.
BodyDesc Falling(BodyShape shape, Vector3 position, float mass = 1) {
    BodyDesc d;
    d.shape = shape;
    d.mass = mass;
    d.position = position;
    return d;
}

// With gravity and angular damping off, a velocity or spin changes only through what the test
// itself does to the body, so results can be compared with simple products of speed and time.
BodyDesc Floating(BodyShape shape, Vector3 position, float mass = 1) {
    BodyDesc d = Falling(shape, position, mass);
    d.useGravity = false;
    d.angularDamping = 0;
    return d;
}

// Rounds to the nearest whole number of steps: 0.5 s gives 30 and 0.1 s gives 6. Truncating
// instead could lose a step when the float division lands just under a whole number.
void RunFor(DynamicsWorld& world, float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) world.Step(kDt);
}

// Turns a thrown std::invalid_argument into its message so that the full text can be compared. Any
// other exception type passes through and fails the test, and a call that does not throw yields
// "no error", which then shows up in the failed comparison.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(DynamicsWorldTest, BodiesComeToRestOnTheGround) {
    struct Case {
        const char* name;
        BodyShape shape;
        float restingY; // of the body's origin, the ground's top at y = 0
    };
    // The resting height is the distance from the solid's lowest point up to the body's origin. A
    // capsule's 1.8 is its whole height, caps included, so it stands at 0.9. The offset box has
    // its centre 1 m above the origin and its underside at 1 - 0.5 = 0.5 above it, so the origin
    // ends 0.5 m below the ground's top.
    const Case cases[] = {
        {"box", BodyShape::Box({0.5f, 0.25f, 0.5f}), 0.25f},
        {"sphere", BodyShape::Sphere(0.3f), 0.3f},
        {"standing capsule", BodyShape::Capsule(0.3f, 1.8f), 0.9f},
        {"box offset from its origin", BodyShape::Box({0.5f, 0.5f, 0.5f}, {0, 1, 0}), -0.5f},
    };
    for (const Case& c : cases) {
        for (const bool mesh : {false, true}) {
            DynamicsWorld world;
            if (mesh) {
                const std::vector<Vector3> v{{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
                // Two triangles make the square, both wound so that (b - a) x (c - a) points up
                // along +Y.
                const std::vector<std::uint32_t> tris{0, 2, 1, 0, 3, 2};
                world.AddStaticMesh(v, tris);
            } else {
                // Centre at -0.5 with a half height of 0.5 puts the top face at y = 0, level with
                // the mesh, so both grounds share the same expected heights.
                world.AddStaticBox({0, -0.5f, 0}, Quaternion::identity(), {20, 0.5f, 20});
            }
            // The drop point lies well away from the mesh's diagonal, where x equals z, so the
            // body lands wholly within one triangle. Four seconds cover the fall, the settling and
            // the wait before the body falls asleep.
            const BodyId body = world.AddBody(Falling(c.shape, {3, 3, -5}));
            RunFor(world, 4);
            const std::string where = std::string(c.name) + (mesh ? " on a mesh" : " on a box");
            const Vector3 p = world.GetPosition(body);
            EXPECT_NEAR(p.y, c.restingY, 0.02f) << where;
            // Dropped flat, it lands flat: no rocking onto its contacts one by one, no sliding off.
            EXPECT_LT(Vector3::Distance({p.x, 0, p.z}, {3, 0, -5}), 0.02f) << where;
            EXPECT_LT(Vector3::Angle(world.GetRotation(body) * Vector3::up(), Vector3::up()), 2.0f) << where;
            EXPECT_LT(world.GetVelocity(body).magnitude(), 0.05f) << where;
            EXPECT_TRUE(world.IsSleeping(body)) << where;
        }
    }
}

TEST(DynamicsWorldTest, ABodyThatDoesNotCollideFallsThroughTheGround) {
    DynamicsWorld world;
    world.AddStaticBox({0, -0.5f, 0}, Quaternion::identity(), {20, 0.5f, 20});
    BodyDesc ghost = Falling(BodyShape::Sphere(0.3f), {0, 1, 0});
    ghost.collides = false;
    const BodyId body = world.AddBody(ghost);
    RunFor(world, 1);
    // In one second a free fall covers about 4.9 m, from y = 1 to nearly -4. Had the ground
    // stopped the sphere, it would rest at 0.3.
    EXPECT_LT(world.GetPosition(body).y, -2);
}

TEST(DynamicsWorldTest, StepIsExactlyDtAndGravityPullsDown) {
    DynamicsWorld world;
    EXPECT_EQ(world.gravity(), Vector3(0, -9.81f, 0));
    const BodyId body = world.AddBody(Falling(BodyShape::Sphere(0.5f), {0, 10, 0}));
    // One step of 0.1 s: velocity then position (semi-implicit Euler), no fixed sub-steps.
    world.Step(0.1f);
    EXPECT_NEAR(world.GetVelocity(body).y, -0.981f, 1e-5f);
    // The position moves by the already updated velocity: -0.981 * 0.1 = -0.0981. Moving by the
    // old velocity would leave it at 10, and the exact parabola would give 9.951, so this value
    // tells the schemes apart.
    EXPECT_NEAR(world.GetPosition(body).y, 10 - 0.0981f, 1e-5f);
    world.Step(0.025f);
    // The second step has another length and adds 9.81 * 0.025 = 0.24525. A world that saved up
    // time for fixed steps would miss this figure.
    EXPECT_NEAR(world.GetVelocity(body).y, -0.981f - 0.24525f, 1e-5f);
    // A zero or negative step must change nothing, so a paused or backward clock cannot alter the
    // motion.
    world.Step(0);
    world.Step(-1);
    EXPECT_NEAR(world.GetVelocity(body).y, -0.981f - 0.24525f, 1e-5f);
}

TEST(DynamicsWorldTest, SameCallsGiveTheSameMotion) {
    // Builds a fresh world on each call and records seven floats per body and step, so a
    // divergence anywhere along the run is caught and not just one in the final pose.
    auto simulate = [] {
        DynamicsWorld world;
        world.AddStaticBox({0, -0.5f, 0}, Quaternion::identity(), {20, 0.5f, 20});
        std::vector<BodyId> bodies;
        // The boxes are 0.6 m high and start 0.7 m apart, so they fall onto one another. The small
        // sideways shifts, repeating every three boxes in x and every two in z, make the stack
        // uneven and give the solver many contacts to order.
        for (int i = 0; i < 12; ++i)
            bodies.push_back(world.AddBody(
                Falling(BodyShape::Box({0.3f, 0.3f, 0.3f}), {0.13f * (i % 3), 0.5f + 0.7f * i, 0.07f * (i % 2)})));
        // Pushing 0.3 m above the centre makes the box spin as well as slide, which brings
        // rotation into the comparison.
        world.ApplyImpulse(bodies[5], {2, 0, 1}, world.GetPosition(bodies[5]) + Vector3{0, 0.3f, 0});
        std::vector<float> trace;
        for (int s = 0; s < 240; ++s) {
            world.Step(kDt);
            for (const BodyId b : bodies) {
                const Vector3 p = world.GetPosition(b);
                const Quaternion q = world.GetRotation(b);
                trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
        return trace;
    };
    const std::vector<float> a = simulate(), b = simulate();
    ASSERT_EQ(a.size(), b.size());
    // Bytes are compared rather than values with a tolerance: the motion must repeat to the last
    // bit, and even 0 against -0 would count as a difference.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST(DynamicsWorldTest, ImpulsesAndForces) {
    struct Case {
        const char* name;
        ForceMode mode;
        Vector3 force;
        Vector3 velocityAfterOneStep; // mass 2, step 0.5 s
    };
    // With mass 2 and a step of 0.5 s: an impulse gives 4 / 2 = 2, a velocity change is taken as
    // it is, a force gives 8 * 0.5 / 2 = 2, and an acceleration gives 6 * 0.5 = 3, ignoring mass.
    const Case cases[] = {
        {"impulse", ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
        {"velocity change", ForceMode::VelocityChange, {0, 3, 0}, {0, 3, 0}},
        {"force", ForceMode::Force, {0, 0, 8}, {0, 0, 2}},
        {"acceleration", ForceMode::Acceleration, {6, 0, 0}, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        DynamicsWorld world;
        const BodyId body = world.AddBody(Floating(BodyShape::Sphere(0.5f), {0, 0, 0}, 2));
        world.AddForce(body, c.force, c.mode);
        world.Step(0.5f);
        const Vector3 v = world.GetVelocity(body);
        EXPECT_NEAR(v.x, c.velocityAfterOneStep.x, 1e-5f) << c.name;
        EXPECT_NEAR(v.y, c.velocityAfterOneStep.y, 1e-5f) << c.name;
        EXPECT_NEAR(v.z, c.velocityAfterOneStep.z, 1e-5f) << c.name;
        // A force lasts one step only.
        world.Step(0.5f);
        EXPECT_NEAR((world.GetVelocity(body) - v).magnitude(), 0, 1e-5f) << c.name;
    }

    // An impulse off the centre of mass also spins the body: pushing +X at a point in front (+Z)
    // turns it about +Y.
    DynamicsWorld world;
    const BodyId body = world.AddBody(Floating(BodyShape::Box({0.5f, 0.5f, 0.5f}), {1, 2, 3}));
    // The arm from the centre is (0, 0, 0.5), so the angular impulse is (0, 0.5, 0). A 1 m cube of
    // mass 1 has inertia 1/6, which makes about 3 rad/s. Both velocities are read without a Step
    // in between, so the impulse has to act at once.
    world.ApplyImpulse(body, {1, 0, 0}, {1, 2, 3.5f});
    EXPECT_NEAR(world.GetVelocity(body).x, 1, 1e-5f);
    EXPECT_GT(world.GetAngularVelocity(body).y, 0.5f);
    EXPECT_NEAR(world.GetAngularVelocity(body).x, 0, 1e-5f);
}

TEST(DynamicsWorldTest, ImpulseWakesASleepingBody) {
    DynamicsWorld world;
    world.AddStaticBox({0, -0.5f, 0}, Quaternion::identity(), {20, 0.5f, 20});
    // The box starts in contact with the ground, its half height being its height above it, so
    // three seconds are plenty for it to fall asleep. The ASSERT stops the test if it did not,
    // since the rest would then prove nothing about waking.
    const BodyId body = world.AddBody(Falling(BodyShape::Box({0.25f, 0.25f, 0.25f}), {0, 0.25f, 0}));
    RunFor(world, 3);
    ASSERT_TRUE(world.IsSleeping(body));
    world.ApplyImpulse(body, {0, 0, 3});
    RunFor(world, 0.5f);
    // At 3 m/s the box could slide up to 1.5 m in this time; the low threshold leaves room for
    // friction.
    EXPECT_GT(world.GetPosition(body).z, 0.3f);
}

TEST(DynamicsWorldTest, ABodyPutToSleepStaysUntilPushed) {
    DynamicsWorld world;
    const BodyId drifting = world.AddBody(Floating(BodyShape::Sphere(0.5f), {0, 0, 0}));
    world.SetVelocity(drifting, {1, 0, 0});
    RunFor(world, 0.5f);
    // Sleep must also drop the velocity, not just pause it. Otherwise the later push in y would
    // bring back the 1 m/s in x, which the check on x below would catch.
    world.Sleep(drifting);
    EXPECT_TRUE(world.IsSleeping(drifting));
    EXPECT_EQ(world.awakeBodyCount(), 0u);
    const Vector3 at = world.GetPosition(drifting);
    RunFor(world, 1);
    EXPECT_EQ(world.GetPosition(drifting), at);
    EXPECT_EQ(world.GetVelocity(drifting), Vector3{});
    world.ApplyImpulse(drifting, {0, 2, 0});
    RunFor(world, 0.5f);
    EXPECT_FALSE(world.IsSleeping(drifting));
    EXPECT_NEAR(world.GetPosition(drifting).x, at.x, 1e-4f); // the old motion is gone
    // The impulse of 2 on mass 1 gives 2 m/s, so about 1 m in half a second.
    EXPECT_GT(world.GetPosition(drifting).y, 0.5f);

    // Kinematic and static bodies are not put to sleep.
    BodyDesc moved = Floating(BodyShape::Sphere(0.5f), {5, 0, 0});
    moved.isKinematic = true;
    const BodyId kinematic = world.AddBody(moved);
    // The call is accepted without an error but has no effect on a kinematic body.
    world.Sleep(kinematic);
    EXPECT_FALSE(world.IsSleeping(kinematic));
}

TEST(DynamicsWorldTest, KindsOfBody) {
    DynamicsWorld world;
    // Mass 0 is what makes this body static, although its gravity flag stays on.
    BodyDesc still = Falling(BodyShape::Box({1, 1, 1}), {0, 5, 0}, 0);
    const BodyId wall = world.AddBody(still);
    BodyDesc moved = Falling(BodyShape::Box({1, 1, 1}), {10, 5, 0});
    moved.isKinematic = true;
    // The three bodies stand 10 m apart and there is no ground, so they never touch and each
    // result depends on the body's own kind.
    const BodyId platform = world.AddBody(moved);
    const BodyId floater = world.AddBody(Floating(BodyShape::Sphere(1), {20, 5, 0}));
    RunFor(world, 1);
    EXPECT_EQ(world.GetPosition(wall), Vector3(0, 5, 0));
    EXPECT_EQ(world.GetPosition(platform), Vector3(10, 5, 0));
    EXPECT_NEAR(world.GetPosition(floater).y, 5, 1e-6f);

    // Impulses do not move static or kinematic bodies; teleports move them all.
    world.ApplyImpulse(wall, {100, 0, 0});
    world.ApplyImpulse(platform, {100, 0, 0});
    RunFor(world, 0.1f);
    EXPECT_EQ(world.GetPosition(wall), Vector3(0, 5, 0));
    EXPECT_EQ(world.GetPosition(platform), Vector3(10, 5, 0));
    world.SetPose(platform, {10, 8, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(world.GetPosition(platform), Vector3(10, 8, 0));

    // A kinematic body let go falls (a ragdoll on death); gravity can be turned on and off.
    world.SetKinematic(platform, false);
    RunFor(world, 0.5f);
    // Half a second of free fall is about 1.2 m, from 8 to about 6.8. The floater and the wall
    // below fall for the same time from 5, to about 3.8, hence their bound of 4.
    EXPECT_LT(world.GetPosition(platform).y, 7.5f);
    world.SetUseGravity(floater, true);
    RunFor(world, 0.5f);
    EXPECT_LT(world.GetPosition(floater).y, 4);
    EXPECT_TRUE(world.GetUseGravity(floater));

    // A static body given mass becomes dynamic.
    world.SetMass(wall, 3);
    RunFor(world, 0.5f);
    EXPECT_LT(world.GetPosition(wall).y, 4);
    EXPECT_EQ(world.GetMass(wall), 3);
}

TEST(DynamicsWorldTest, TeleportKeepsTheBodysOriginAndVelocity) {
    DynamicsWorld world;
    // The solid sits 1 m above the body's origin; turning the body turns the solid about it.
    const BodyId body = world.AddBody(Floating(BodyShape::Sphere(0.2f, {0, 1, 0}), {0, 0, 0}));
    world.SetVelocity(body, {1, 0, 0});
    // Turning 90 degrees about Z carries the solid's centre from 1 m above the origin to 1 m along
    // -X, so it lies at (4, 0, 0) while the origin must read (5, 0, 0). Confusing the two points
    // would show up as an error of 1 m.
    world.SetPose(body, {5, 0, 0}, Quaternion::Euler(0, 0, 90));
    EXPECT_NEAR(world.GetPosition(body).x, 5, 1e-5f);
    EXPECT_NEAR(world.GetPosition(body).y, 0, 1e-5f);
    EXPECT_EQ(world.GetVelocity(body), Vector3(1, 0, 0));
    world.Step(0.5f);
    EXPECT_NEAR(world.GetPosition(body).x, 5.5f, 1e-4f);
    // Setting just the position must keep the rotation given earlier.
    world.SetPosition(body, {0, 0, 0});
    EXPECT_NEAR(Quaternion::Angle(world.GetRotation(body), Quaternion::Euler(0, 0, 90)), 0, 0.1f);
}

TEST(DynamicsWorldTest, DampingSlowsABody) {
    DynamicsWorld world;
    const BodyId damped = world.AddBody(Floating(BodyShape::Sphere(0.5f), {0, 0, 0}));
    // Undamped and 10 m away, this one is the control: it must hold its speed, which shows that a
    // body does not slow down by default.
    const BodyId free = world.AddBody(Floating(BodyShape::Sphere(0.5f), {0, 0, 10}));
    world.SetDamping(damped, 0.5f, 0.5f);
    world.SetVelocity(damped, {4, 0, 0});
    world.SetVelocity(free, {4, 0, 0});
    RunFor(world, 1);
    EXPECT_NEAR(world.GetVelocity(free).x, 4, 1e-5f);
    // Half the speed has to be left after a second whatever the step, so the factor per step is
    // 0.5^(1/60). Taking off 0.5 * dt of the speed in each step would leave about 2.42, outside
    // the tolerance.
    EXPECT_NEAR(world.GetVelocity(damped).x, 2, 0.05f); // (1 - 0.5) per second
}

TEST(DynamicsWorldTest, JointsHoldBodiesTogether) {
    for (const JointKind kind : {JointKind::ConeTwist, JointKind::Hinge}) {
        DynamicsWorld world;
        // A two-part limb hanging from a fixed point: upper arm pinned to the world at the
        // shoulder, forearm joined at the elbow.
        const BodyId upper = world.AddBody(Falling(BodyShape::Capsule(0.1f, 0.6f, CapsuleDirection::X), {0.3f, 2, 0}));
        // The upper part spans x from 0 to 0.6 and this one from 0.6 to 1.2, so their ends meet
        // exactly at the elbow's anchor and the joints start without any error to correct.
        const BodyId lower = world.AddBody(Falling(BodyShape::Capsule(0.08f, 0.6f, CapsuleDirection::X), {0.9f, 2, 0}));
        JointLimits limits;
        // The hinge turns about Z so that gravity can swing the limb down in the XY plane; about X
        // it could not. For the cone-twist the axis runs along the limb.
        limits.axis = kind == JointKind::Hinge ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
        // Hanging straight down is a turn of 90 degrees, so 100 either way keeps the hinge limits
        // out of the swing.
        limits.low = -100;
        limits.high = 100;
        // An empty BodyId as the second body pins the first to the world. Anchors are given in
        // world coordinates.
        const JointId shoulder = world.AddJoint(upper, BodyId{}, {0, 2, 0}, kind, limits);
        const JointId elbow = world.AddJoint(upper, lower, {0.6f, 2, 0}, kind, limits);
        EXPECT_TRUE(world.Contains(shoulder));
        RunFor(world, 2);
        // The shoulder stays put and the elbow holds the two parts together (each part's ends are
        // 0.3 m either side of its origin along its local x).
        const Vector3 upperPos = world.GetPosition(upper), lowerPos = world.GetPosition(lower);
        const Vector3 upperAxis = world.GetRotation(upper) * Vector3::right();
        const Vector3 lowerAxis = world.GetRotation(lower) * Vector3::right();
        const Vector3 shoulderPoint = upperPos - upperAxis * 0.3f;
        EXPECT_LT(Vector3::Distance(shoulderPoint, {0, 2, 0}), 0.02f);
        // The end of the upper part and the start of the lower one are worked out from separate
        // poses, so their distance is the error left in the elbow.
        EXPECT_LT(Vector3::Distance(upperPos + upperAxis * 0.3f, lowerPos - lowerAxis * 0.3f), 0.02f);
        EXPECT_LT(upperPos.y, 1.95f); // it swung down

        // Removing a body takes its joints with it; the rest goes on.
        world.RemoveBody(upper);
        EXPECT_FALSE(world.Contains(shoulder));
        EXPECT_FALSE(world.Contains(elbow));
        // Removing a joint that went with its body reports false and does not throw.
        EXPECT_FALSE(world.RemoveJoint(elbow));
        RunFor(world, 0.5f);
        // With both joints gone the lower part falls freely, more than 1 m in half a second unless
        // it is still moving upwards, so 0.5 m is a modest demand.
        EXPECT_LT(world.GetPosition(lower).y, lowerPos.y - 0.5f);
    }
}

TEST(DynamicsWorldTest, JointLimitsHoldASwing) {
    // A rod pinned at one end, pointing along +X: gravity would swing it down 90 degrees; each
    // joint allows 30.
    struct Case {
        const char* name;
        JointKind kind;
        JointLimits limits;
    };
    JointLimits cone;
    cone.axis = {1, 0, 0};
    cone.swing1 = cone.swing2 = 30;
    cone.twist = 5;
    JointLimits hinge;
    hinge.axis = {0, 0, 1};
    hinge.low = -30;
    hinge.high = 30;
    const Case cases[] = {{"cone-twist", JointKind::ConeTwist, cone}, {"hinge", JointKind::Hinge, hinge}};
    for (const Case& c : cases) {
        DynamicsWorld world;
        // A half length of 0.5 around x = 0.5 puts the rod's left end at x = 0, on the pin.
        const BodyId rod = world.AddBody(Falling(BodyShape::Box({0.5f, 0.05f, 0.05f}), {0.5f, 2, 0}));
        world.AddJoint(rod, BodyId{}, {0, 2, 0}, c.kind, c.limits);
        RunFor(world, 3);
        const Vector3 along = world.GetRotation(rod) * Vector3::right();
        EXPECT_LT(Vector3::Angle(along, {1, 0, 0}), 34.0f) << c.name;
        // The upper bound lets the limit give way by 4 degrees. This lower bound proves that the
        // rod did swing and was stopped by the limit, since a joint locked stiff would pass the
        // first check as well.
        EXPECT_GT(Vector3::Angle(along, {1, 0, 0}), 20.0f) << c.name;
        EXPECT_LT(along.y, 0) << c.name;
        EXPECT_NEAR(along.z, 0, 0.01f) << c.name;
    }
}

// Bodies of one solid share its shape, whatever their offset, mass or kind; a shape goes with its
// last body; a body moves the same whether its shape is shared or not.
TEST(DynamicsWorldTest, BodiesOfOneSolidShareAShape) {
    DynamicsWorld world;
    const BodyShape box = BodyShape::Box({0.3f, 0.2f, 0.1f});
    const BodyId a = world.AddBody(Falling(box, {}));
    const BodyId b = world.AddBody(Falling(BodyShape::Box({0.3f, 0.2f, 0.1f}, {0, 1, 0}), {5, 0, 0}, 3));
    // Made through another call and static, yet with the same half extents, so it must use the
    // same shape as the two dynamic boxes.
    const BodyId fixed = world.AddStaticBox({0, -5, 0}, Quaternion::identity(), {0.3f, 0.2f, 0.1f});
    EXPECT_EQ(world.shapeCount(), 1u);
    const struct {
        BodyShape shape;
        std::size_t shapes; // after adding it
    } added[] = {
        {BodyShape::Box({0.3f, 0.2f, 0.2f}), 2},
        {BodyShape::Sphere(0.3f), 3},
        {BodyShape::Sphere(0.3f, {1, 0, 0}), 3},
        {BodyShape::Capsule(0.3f, 1), 4},
        {BodyShape::Capsule(0.3f, 1, CapsuleDirection::X), 5},
        {BodyShape::Capsule(0.3f, 1.2f), 6},
    };
    // The second sphere differs from the first just by its offset and adds no shape. The capsules
    // differ in direction or height, and each of those needs a shape of its own.
    std::vector<BodyId> others;
    for (const auto& c : added) {
        others.push_back(world.AddBody(Falling(c.shape, {0, 10, 0})));
        EXPECT_EQ(world.shapeCount(), c.shapes) << others.size();
    }
    for (const BodyId id : others) world.RemoveBody(id);
    EXPECT_EQ(world.shapeCount(), 1u);
    // The two bodies removed first leave b as the last user. The shape must outlive the body that
    // first brought it in, and go when b does.
    world.RemoveBody(a);
    world.RemoveBody(fixed);
    EXPECT_EQ(world.shapeCount(), 1u);
    world.RemoveBody(b);
    EXPECT_EQ(world.shapeCount(), 0u);

    auto fall = [&](bool shared) {
        DynamicsWorld w;
        w.AddStaticBox({0, -0.5f, 0}, Quaternion::identity(), {5, 0.5f, 5});
        // The extra box stands 50 m away, past the edge of the 5 m ground, so it never touches the
        // body under test. The one thing it can change is that the shape now has two users.
        if (shared) w.AddBody(Falling(box, {50, 0, 0}));
        const BodyId body = w.AddBody(Falling(box, {0, 1, 0}));
        w.ApplyImpulse(body, {1, 0, 0}, w.GetPosition(body) + Vector3{0, 0.1f, 0.05f});
        std::vector<float> trace;
        for (int s = 0; s < 120; ++s) {
            w.Step(kDt);
            const Vector3 p = w.GetPosition(body);
            const Quaternion q = w.GetRotation(body);
            trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return trace;
    };
    const std::vector<float> alone = fall(false), shared = fall(true);
    ASSERT_EQ(alone.size(), shared.size());
    EXPECT_EQ(std::memcmp(alone.data(), shared.data(), alone.size() * sizeof(float)), 0);
}

TEST(DynamicsWorldTest, BadCallsAreNamed) {
    DynamicsWorld world;
    // Whole messages are compared, including the method name in front, so changing the wording of
    // an error means changing it here too.
    EXPECT_EQ(ErrorOf([&] {
                  world.AddBody(Falling(BodyShape::Box({1, 0, 1}), {}));
              }),
              "DynamicsWorld::AddBody: box half extents must be above 0");
    EXPECT_EQ(ErrorOf([&] { world.AddBody(Falling(BodyShape::Sphere(1), {}, -1)); }),
              "DynamicsWorld::AddBody: mass is negative or not finite");
    EXPECT_EQ(ErrorOf([&] { world.AddBody(Falling(BodyShape::Capsule(0, 2), {})); }),
              "DynamicsWorld::AddBody: capsule radius must be above 0");
    const std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow indices 0 to 2, so the 3 in third place is one too many; the message
    // counts positions from 0 and calls it "at 2".
    const std::vector<std::uint32_t> bad{0, 1, 3};
    EXPECT_EQ(ErrorOf([&] { world.AddStaticMesh(v, bad); }),
              "DynamicsWorld::AddStaticMesh: index 3 at 2 is past the 3 vertices");
    const std::vector<std::uint32_t> partial{0, 1};
    EXPECT_EQ(ErrorOf([&] { world.AddStaticMesh(v, partial); }),
              "DynamicsWorld::AddStaticMesh: 2 indices do not make whole triangles");

    const BodyId body = world.AddBody(Falling(BodyShape::Sphere(1), {}));
    EXPECT_EQ(ErrorOf([&] { world.AddJoint(body, body, {}, JointKind::Hinge); }),
              "DynamicsWorld::AddJoint: a body cannot be joined to itself");
    JointLimits backwards;
    backwards.low = 10;
    backwards.high = -10;
    EXPECT_EQ(ErrorOf([&] { world.AddJoint(body, BodyId{}, {}, JointKind::Hinge, backwards); }),
              "DynamicsWorld::AddJoint: hinge low limit is above its high limit");
    EXPECT_TRUE(world.RemoveBody(body));
    // A second removal returns false, while reading from the removed body throws. Code that may
    // hold an old id can therefore remove it without checking first.
    EXPECT_FALSE(world.RemoveBody(body));
    EXPECT_EQ(ErrorOf([&] { world.GetPosition(body); }),
              "DynamicsWorld::GetPosition: body " + std::to_string(body.slot) + "#" + std::to_string(body.serial) +
                  " does not exist (removed?)");
    // The refused AddBody calls must leave no half-made body behind.
    EXPECT_EQ(world.bodyCount(), 0u);
}

TEST(DynamicsWorldTest, BodiesOfDifferentContactGroupsPassThroughEachOther) {
    // A box dropped onto a box resting on the ground, in each pairing of groups: it lands on the
    // lower one unless the two are in different non-zero groups.
    struct Case {
        std::uint32_t lower, upper;
        bool lands;
    };
    // Group 0 touches all groups, equal groups touch, and just 5 against 6 pass through. The
    // ground is given no group, so both boxes still come to rest on it in that last case.
    for (const Case c : {Case{0, 0, true}, Case{0, 5, true}, Case{5, 5, true}, Case{5, 6, false}}) {
        DynamicsWorld world;
        world.AddStaticBox({0, -0.5f, 0}, Quaternion::identity(), {5, 0.5f, 5});
        BodyDesc lower = Falling(BodyShape::Box({0.5f, 0.5f, 0.5f}), {0, 0.5f, 0});
        lower.contactGroup = c.lower;
        BodyDesc upper = Falling(BodyShape::Box({0.5f, 0.5f, 0.5f}), {0, 2, 0});
        upper.contactGroup = c.upper;
        world.AddBody(lower);
        const BodyId top = world.AddBody(upper);
        RunFor(world, 2);
        const std::string where = std::to_string(c.lower) + "/" + std::to_string(c.upper);
        // Landed, it rests on the lower box (1.5 m); passed through, it lies on the ground in it.
        EXPECT_NEAR(world.GetPosition(top).y, c.lands ? 1.5f : 0.5f, 0.05f) << where;
    }
    // A group set later applies to the pairs the body already has.
    DynamicsWorld world;
    const BodyId a = world.AddBody(Floating(BodyShape::Sphere(0.5f), {0, 0, 0}));
    // Radii of 0.5 at a distance of 0.9 overlap by 0.1 m, so without the groups the spheres would
    // push each other apart from the first step.
    const BodyId b = world.AddBody(Floating(BodyShape::Sphere(0.5f), {0.9f, 0, 0}));
    world.SetContactGroup(a, world.NewContactGroup());
    world.SetContactGroup(b, world.NewContactGroup());
    RunFor(world, 0.5f);
    // Exact equality is wanted here: even a tiny correction of the overlap would mean that the
    // pair was still being solved.
    EXPECT_EQ(world.GetPosition(a), Vector3(0, 0, 0)) << "overlapping, yet they pushed each other";
}

TEST(DynamicsWorldTest, AFrozenChainLeavesTheSimulationUntilPushed) {
    DynamicsWorld world;
    // Three boxes floating in a row, joined end to end, and one on its own.
    std::vector<BodyId> chain;
    for (int i = 0; i < 3; ++i)
        chain.push_back(
            world.AddBody(Floating(BodyShape::Box({0.25f, 0.1f, 0.1f}), {0.5f * static_cast<float>(i), 1, 0})));
    const BodyId alone = world.AddBody(Floating(BodyShape::Box({0.1f, 0.1f, 0.1f}), {0, 1, 2}));
    // The boxes are 0.5 m long and stand 0.5 m apart, so they meet at x = 0.25 and 0.75, where the
    // joints sit.
    world.AddJoint(chain[0], chain[1], {0.25f, 1, 0}, JointKind::ConeTwist);
    world.AddJoint(chain[1], chain[2], {0.75f, 1, 0}, JointKind::ConeTwist);
    world.SetVelocity(chain[2], {0, 0, 1});
    world.SetVelocity(alone, {0, 0, 1});
    // One step with the end box moving lets the joints pass some motion along, so Freeze has real
    // velocities to clear.
    world.Step(kDt);

    world.Freeze(chain[1]); // takes the whole chain, not the lone box
    for (const BodyId id : chain) {
        EXPECT_TRUE(world.IsFrozen(id));
        EXPECT_TRUE(world.IsSleeping(id));
        EXPECT_EQ(world.GetVelocity(id), Vector3(0, 0, 0));
    }
    EXPECT_FALSE(world.IsFrozen(alone));
    EXPECT_EQ(world.awakeBodyCount(), 1u);
    // Joints of a frozen chain still count, though they take no part in the stepping.
    EXPECT_EQ(world.jointCount(), 2u);
    std::vector<Vector3> rest;
    for (const BodyId id : chain) rest.push_back(world.GetPosition(id));
    RunFor(world, 1);
    for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(world.GetPosition(chain[i]), rest[i]);

    // A pull on one end brings the chain back, joined: the far end follows.
    world.ApplyImpulse(chain[0], {-3, 0, 0});
    // Checked before any step: the push itself must bring back the whole chain, not just the box
    // it hits.
    for (const BodyId id : chain) EXPECT_FALSE(world.IsFrozen(id));
    RunFor(world, 0.5f);
    // An impulse of 3 shared by three boxes of mass 1 moves the chain at about 1 m/s, or 0.5 m in
    // this time. Without joints the far box would stay where it was.
    EXPECT_LT(world.GetPosition(chain[2]).x, rest[2].x - 0.2f) << "the joints did not come back";

    // Something running into a frozen body wakes the chain too.
    world.Freeze(chain[0]);
    // Freezing has stopped the chain again, so this height is a resting one and any later drop
    // must come from the ball.
    const Vector3 middle = world.GetPosition(chain[1]);
    BodyDesc ball = Falling(BodyShape::Sphere(0.1f), middle + Vector3{0, 1, 0}, 5);
    // The ball weighs 5 against the chain's 3 and is the one body here with gravity. It needs
    // about 0.4 s to fall onto the middle box, which leaves time for the push to show.
    const BodyId dropped = world.AddBody(ball);
    RunFor(world, 1);
    EXPECT_FALSE(world.IsFrozen(chain[2]));
    EXPECT_LT(world.GetPosition(chain[1]).y, middle.y - 0.05f) << "the ball did not push the chain";
    EXPECT_TRUE(world.Contains(dropped));

    // A frozen body is removed as any other, with its joints.
    world.Freeze(chain[0]);
    EXPECT_TRUE(world.RemoveBody(chain[2]));
    // The end box held one of the two joints, so the other must remain. The steps that follow
    // check that the world still runs after a removal from a frozen chain.
    EXPECT_EQ(world.jointCount(), 1u);
    RunFor(world, 0.2f);
    EXPECT_FALSE(world.Contains(chain[2]));
}
