#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FpsFixture.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

class PlayerControllerTest : public fpstest::FpsFixture {
protected:
    // Drives the movement axes through the input's source chain.
    void Walk(float x, float y) {
        if (walkSource_) input->moveAxisSource.Remove(walkSource_);
        walkSource_ = input->moveAxisSource.Add([x, y](const std::string& axis) {
            return axis == MobileInput::kHorizontal ? x : axis == MobileInput::kVertical ? y : 0.0f;
        });
    }
    Vector3 Position() const { return player->transform().position(); }
    unsigned long long walkSource_ = 0;
};

TEST_F(PlayerControllerTest, StandsOnTheFloorAfterFalling) {
    player->transform().SetPosition({3, 6, 3});
    StepSeconds(0.2);
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_LT(controller->velocity().y, -1);
    StepSeconds(2);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(Position().y, controller->height / 2, 0.01f); // feet on the floor's top at 0
    EXPECT_NEAR(Position().x, 3, 1e-4f);
    EXPECT_NEAR(Position().z, 3, 1e-4f);
    EXPECT_NEAR(controller->velocity().y, 0, 0.5f);
    // Standing still stays still.
    const Vector3 rest = Position();
    StepSeconds(1);
    EXPECT_LT(Vector3::Distance(Position(), rest), 1e-3f);
}

TEST_F(PlayerControllerTest, WalksAtItsSpeedWhereItFaces) {
    struct Case {
        float yaw;
        Vector2 axes;
        Vector3 direction;
    };
    const std::vector<Case> cases = {
        {0, {0, 1}, {0, 0, 1}},
        {90, {0, 1}, {1, 0, 0}},
        {0, {1, 0}, {1, 0, 0}},
        {180, {0, -1}, {0, 0, 1}},
        {0, {1, 1}, Vector3{1, 0, 1}.normalized()}, // diagonals are not faster
    };
    for (const Case& c : cases) {
        player->transform().SetPosition({0, 1, 0});
        controller->SetVelocity({});
        controller->SetLookAngles(c.yaw, 0);
        Walk(c.axes.x, c.axes.y);
        StepSeconds(0.5); // up to speed
        const Vector3 from = Position();
        StepSeconds(1);
        const Vector3 moved = Position() - from;
        EXPECT_NEAR(moved.magnitude(), controller->walkSpeed, 0.1f) << c.yaw;
        EXPECT_LT(Vector3::Angle(moved, c.direction), 1.0f) << c.yaw;
        EXPECT_NEAR(Position().y, 1, 0.01f);
    }
    Walk(0, 0);
    StepSeconds(0.5);
    const Vector3 stopped = Position();
    StepSeconds(0.5);
    EXPECT_LT(Vector3::Distance(Position(), stopped), 1e-3f);
}

TEST_F(PlayerControllerTest, AWallStopsItAndItSlidesAlong) {
    Box("Wall", {0, 1.5f, 5}, {20, 3, 0.5f}); // its near face at z = 4.75
    Physics::SyncTransforms(engine);
    Walk(0, 1);
    StepSeconds(3);
    EXPECT_NEAR(Position().z, 4.75f - controller->radius, 0.02f);
    EXPECT_NEAR(Position().x, 0, 1e-3f);
    EXPECT_NEAR(controller->velocity().z, 0, 0.05f);
    // Walking into it at a slant slides along it.
    const Vector3 before = Position();
    Walk(1, 1);
    StepSeconds(1);
    EXPECT_GT(Position().x - before.x, 1.5f);
    EXPECT_NEAR(Position().z, 4.75f - controller->radius, 0.02f);
    // A corner: another wall across the way.
    Box("Side", {6, 1.5f, 0}, {0.5f, 3, 20}); // its near face at x = 5.75
    Physics::SyncTransforms(engine);
    StepSeconds(3);
    EXPECT_NEAR(Position().x, 5.75f - controller->radius, 0.02f);
    EXPECT_NEAR(Position().z, 4.75f - controller->radius, 0.02f);
}

TEST_F(PlayerControllerTest, ItWalksUpARampAndOverNothingItsOwn) {
    // A ramp of 20 degrees rising towards +z out of the floor, from about z = 2.7.
    GameObject* ramp = engine.CreateGameObject("Ramp");
    ramp->transform().SetPosition({0, 0, 3});
    ramp->transform().SetRotation(Quaternion::Euler(-20, 0, 0));
    ramp->transform().SetLocalScale({4, 0.2f, 8});
    ramp->AddComponent<BoxCollider>();
    Physics::SyncTransforms(engine);
    Walk(0, 1);
    StepSeconds(1.2);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_GT(Position().y, 1.3f);
    // Let go on the slope: it does not creep down.
    Walk(0, 0);
    StepSeconds(0.5);
    const Vector3 held = Position();
    StepSeconds(1);
    EXPECT_LT(Vector3::Distance(Position(), held), 0.01f);
}

TEST_F(PlayerControllerTest, LookingTurnsTheBodyAndPitchesTheCameraWithinItsLimits) {
    const auto lookSource = input->lookAxisSource.Add([](const std::string& axis) {
        return axis == MobileInput::kLookX ? 50.0f : axis == MobileInput::kLookY ? 100.0f : 0.0f;
    });
    input->lookSensitivity = {0.2f, 0.2f};
    Step();
    EXPECT_NEAR(controller->yaw(), 10, 1e-3f);    // 50 × 0.2 to the right
    EXPECT_NEAR(controller->pitch(), -20, 1e-3f); // 100 × 0.2 up
    EXPECT_NEAR(player->transform().eulerAngles().y, 10, 1e-3f);
    EXPECT_GT(camera->transform().forward().y, 0.3f); // looking up
    Step(10);
    EXPECT_FLOAT_EQ(controller->pitch(), controller->minPitch);
    input->lookAxisSource.Remove(lookSource);
    const float yaw = controller->yaw();
    Step();
    EXPECT_FLOAT_EQ(controller->yaw(), yaw);
    // Someone else turning the player (a spawn point) is taken as the new heading.
    player->transform().SetEulerAngles({0, 200, 0});
    Step();
    EXPECT_NEAR(controller->yaw(), 200, 1e-3f);
}

TEST_F(PlayerControllerTest, SourcesAddUpAndTheGameplaySwitchStopsEverything) {
    const auto a = input->moveAxisSource.Add([](const std::string& axis) { return axis == "Vertical" ? 0.3f : 0.0f; });
    const auto b = input->moveAxisSource.Add([](const std::string& axis) { return axis == "Vertical" ? 0.4f : 0.0f; });
    input->moveAxisSource.Add([](const std::string&) { return std::nanf(""); }); // nonsense counts as 0
    Step();
    EXPECT_NEAR(input->move().y, 0.7f, 1e-5f);
    input->moveAxisSource.Remove(a);
    Step();
    EXPECT_NEAR(input->move().y, 0.4f, 1e-5f);

    bool fire = true;
    input->buttonSource.Add([&](const std::string& button) { return fire && button == "Attack"; });
    Ready("AK47");
    EXPECT_TRUE(hub->attack.isActive()); // the held button started it once the gun was ready
    fire = false;
    Step();
    EXPECT_FALSE(hub->attack.isActive());
    fire = true;
    Step();
    EXPECT_TRUE(hub->attack.isActive());

    input->SetGameplayInput(false);
    EXPECT_FALSE(hub->attack.isActive());
    Step();
    EXPECT_EQ(input->move().y, 0);
    EXPECT_FALSE(hub->attack.isActive());
    StepSeconds(0.2);
    const Vector3 here = Position();
    StepSeconds(0.5);
    EXPECT_LT(Vector3::Distance(Position(), here), 1e-3f);
    input->moveAxisSource.Remove(b);
}

TEST_F(PlayerControllerTest, KeysDriveTheDefaultSources) {
    Input& keys = engine.Get<Input>();
    keys.QueueKeyDown("w");
    keys.QueueKeyDown("d");
    Step();
    EXPECT_NEAR(input->move().x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(input->move().y, std::sqrt(0.5f), 1e-4f);
    input->useKeyboard = false;
    Step();
    EXPECT_EQ(input->move().x, 0);
}

} // namespace
