#include <gtest/gtest.h>

#include <vector>

#include "FpsFixture.h"
#include "platform/kits/fps/Crosshair.h"
#include "platform/kits/fps/FpsLayers.h"

using namespace platform;

namespace {

class CrosshairTest : public fpstest::FpsFixture {
protected:
    void SetUp() override {
        FpsFixture::SetUp();
        crosshair = camera->GetComponent<Crosshair>();
        ASSERT_NE(crosshair, nullptr);
        eye = camera->transform().position();
    }
    Crosshair* crosshair = nullptr;
    Vector3 eye;
};

// A HUD label that shows what the crosshair tracks.
class TrackedLabel : public Component, public ICrosshairListener {
public:
    std::vector<Transform*> told;
    void OnTrackedEnemyChanged(Transform* enemy) override { told.push_back(enemy); }
};

TEST_F(CrosshairTest, TracksOnlyEnemiesInSight) {
    GameObject* labelObject = engine.CreateGameObject("Label", &camera->transform());
    auto* label = labelObject->AddComponent<TrackedLabel>();
    std::vector<Transform*> heard;
    crosshair->onTrackedEnemyChanged.Add([&](Transform* t) { heard.push_back(t); });

    GameObject* enemy = Box("Enemy", eye + Vector3{0, 0, 20}, {0.6f, 1.8f, 0.6f}, FpsLayers::kBodyParts);
    Physics::SyncTransforms(engine);
    Step();
    EXPECT_EQ(crosshair->trackedEnemy(), &enemy->transform());

    GameObject* wall = Box("Wall", eye + Vector3{0, 0, 10}, {4, 4, 0.3f});
    Physics::SyncTransforms(engine);
    Step();
    EXPECT_EQ(crosshair->trackedEnemy(), nullptr); // behind a wall it is not an enemy under the crosshair
    engine.Destroy(wall);
    Step(2);
    EXPECT_EQ(crosshair->trackedEnemy(), &enemy->transform());
    controller->SetLookAngles(90, 0);
    Step();
    EXPECT_EQ(crosshair->trackedEnemy(), nullptr);
    const std::vector<Transform*> expected{&enemy->transform(), nullptr, &enemy->transform(), nullptr};
    EXPECT_EQ(label->told, expected);
    EXPECT_EQ(heard, expected);
}

TEST_F(CrosshairTest, AssistedTargetingPullsTheAimOntoANearbyEnemy) {
    struct Case {
        bool assisted;
        float offset; // metres beside the line of sight, at 15 m
        bool reached;
    };
    const std::vector<Case> cases = {{false, 0.9f, false}, {true, 0.9f, true}, {true, 2.5f, false}};
    for (const Case& c : cases) {
        controller->SetLookAngles(0, 0);
        crosshair->assistedTargeting = c.assisted;
        crosshair->assistedTargetingRadius = 1;
        GameObject* enemy =
            Box("Enemy", eye + Vector3{c.offset + 0.3f, 0, 15}, {0.6f, 1.8f, 0.6f}, FpsLayers::kBodyParts);
        Physics::SyncTransforms(engine);
        Step();
        EXPECT_EQ(crosshair->trackedEnemy(), nullptr);
        StepSeconds(1.5);
        EXPECT_EQ(crosshair->trackedEnemy() == &enemy->transform(), c.reached) << c.offset;
        engine.Destroy(enemy);
        Step();
    }
}

} // namespace
