#include <gtest/gtest.h>

#include <cmath>

#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierFixture.h"
#include "platform/nav/NavMeshAgent.h"

using namespace platform;
using testing_support::kFrame;
using testing_support::StepFrames;
using testing_support::StepSeconds;

namespace {

using SoldierAimingTest = kittest::SoldierFixture;

float Yaw(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * 180 / 3.14159265f; }

TEST_F(SoldierAimingTest, TurnsToTheTargetAtItsTurningSpeed) {
    struct Case {
        bool highQuality;
        float degreesPerSecond;
    };
    for (const Case c : {Case{false, 90}, Case{true, 180}}) {
        GameObject* go =
            MakeSoldier({0, 0, 0}, {{"SoldierAiming", {{"turnSpeed", 90}, {"highQuality", c.highQuality}}}});
        auto* aiming = go->GetComponent<SoldierAiming>();
        player->transform().SetPosition({-10, 0, 0}); // 90 degrees to the left
        aiming->SetAiming(true);
        StepFrames(engine, 1); // the first frame finds the target and its point
        const float start = Yaw(go->transform());
        StepSeconds(engine, 0.5);
        EXPECT_NEAR(std::fabs(Yaw(go->transform()) - start),
                    std::min(90.0f - std::fabs(start), c.degreesPerSecond * 0.5f), 2.0f);
        StepSeconds(engine, 1.5);
        EXPECT_LT(aiming->AimError(), 0.5f);
        EXPECT_NEAR(Yaw(go->transform()), -90, 0.5f);
        engine.Destroy(go);
        StepFrames(engine, 1);
    }
}

TEST_F(SoldierAimingTest, HighQualityLeadsARunningTargetAndOrdinaryLags) {
    for (bool hq : {false, true}) {
        GameObject* go = MakeSoldier({0, 0, 0}, {{"SoldierAiming", {{"highQuality", hq}, {"leadTime", 0.2f}}}});
        auto* aiming = go->GetComponent<SoldierAiming>();
        aiming->SetAiming(true);
        player->transform().SetPosition({-5, 0, 20});
        for (int i = 0; i < 90; ++i) { // runs along +X at 5 m/s
            player->transform().Translate({5 * kFrame, 0, 0});
            engine.Step(kFrame);
        }
        const float ahead = aiming->AimPoint().x - aiming->TargetPoint().x;
        if (hq) {
            EXPECT_NEAR(ahead, 5 * 0.2f, 0.15f);
        } else {
            EXPECT_LT(ahead, -0.5f); // about speed × lag behind
        }
        EXPECT_FLOAT_EQ(aiming->spreadFactor(), hq ? 0.5f : 1.0f);
        engine.Destroy(go);
        StepFrames(engine, 1);
    }
}

TEST_F(SoldierAimingTest, AimingHoldsTheAgentFromTurningTheSoldier) {
    GameObject* go = MakeSoldier({0, 0, 0}, {{"NavMeshAgent", {{"updateRotation", true}}}});
    auto* aiming = go->GetComponent<SoldierAiming>();
    auto* agent = go->GetComponent<NavMeshAgent>();
    aiming->SetAiming(true);
    StepFrames(engine, 2);
    EXPECT_FALSE(agent->updateRotation);
    aiming->SetAiming(false);
    StepFrames(engine, 1);
    EXPECT_TRUE(agent->updateRotation);
    aiming->SetAiming(true);
    StepFrames(engine, 1);
    aiming->SetEnabled(false);
    EXPECT_TRUE(agent->updateRotation);
}

TEST_F(SoldierAimingTest, WithoutATargetNothingTurns) {
    player->SetTag("Untagged");
    GameObject* go = MakeSoldier({0, 0, 0});
    auto* aiming = go->GetComponent<SoldierAiming>();
    aiming->SetAiming(true);
    StepSeconds(engine, 0.5);
    EXPECT_FALSE(aiming->hasAimPoint());
    EXPECT_EQ(aiming->GetTarget(), nullptr);
    EXPECT_LT(Quaternion::Angle(go->transform().rotation(), Quaternion::identity()), 0.01f);
}

} // namespace
