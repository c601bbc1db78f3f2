#include <gtest/gtest.h>

#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/ai/SoldierFixture.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/ragdoll/RagdollManager.h"

using namespace platform;
using testing_support::kFrame;
using testing_support::StepFrames;
using testing_support::StepSeconds;

namespace {

using SoldierAnimationTest = kittest::SoldierFixture;

TEST_F(SoldierAnimationTest, AimingRaisesTheArmsAndPointsTheWeapon) {
    player->transform().SetPosition({3, 0, 12});
    GameObject* go = MakeSoldier({0, 0, 0});
    auto* aiming = go->GetComponent<SoldierAiming>();
    auto* gun = go->GetComponent<SoldierGun>();
    Transform* arm = go->transform().Find("Model/Hips/Chest/RightUpperArm");
    StepFrames(engine, 2);
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), Quaternion::identity()), 0.5f);
    aiming->SetAiming(true);
    StepSeconds(engine, 1);
    EXPECT_GT(Quaternion::Angle(arm->localRotation(), Quaternion::identity()), 60);
    const Vector3 to = aiming->AimPoint() - gun->muzzle().position();
    EXPECT_LT(Vector3::Angle(gun->muzzle().forward(), to), 1.0f);
    aiming->SetAiming(false);
    StepSeconds(engine, 1);
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), Quaternion::identity()), 0.5f);
}

TEST_F(SoldierAnimationTest, WalkingBobsAndSwingsTheLegs) {
    GameObject* go = MakeSoldier({0, 0, 0});
    auto* animation = go->GetComponent<SoldierAnimation>();
    Transform* leg = go->transform().Find("Model/Hips/LeftUpperLeg");
    Transform* model = go->transform().Find("Model");
    StepSeconds(engine, 0.5);
    EXPECT_LT(Quaternion::Angle(leg->localRotation(), Quaternion::identity()), 0.01f); // standing still
    float widestSwing = 0, highestBob = 0;
    for (int i = 0; i < 120; ++i) {
        go->transform().Translate({0, 0, 2 * kFrame});
        engine.Step(kFrame);
        if (i < 30) continue;
        widestSwing = std::max(widestSwing, Quaternion::Angle(leg->localRotation(), Quaternion::identity()));
        highestBob = std::max(highestBob, model->localPosition().y);
    }
    EXPECT_NEAR(animation->speed(), 2, 0.1f);
    EXPECT_GT(widestSwing, 15);
    EXPECT_GT(highestBob, 0.02f);
}

TEST_F(SoldierAnimationTest, SwitchedOffOrRagdolledItLeavesThePartsAlone) {
    GameObject* go = MakeSoldier({0, 0, 0});
    auto* animation = go->GetComponent<SoldierAnimation>();
    auto* aiming = go->GetComponent<SoldierAiming>();
    Transform* arm = go->transform().Find("Model/Hips/Chest/RightUpperArm");
    aiming->SetAiming(true);
    StepSeconds(engine, 0.1);
    animation->SetEnabled(false);
    const Quaternion held = arm->localRotation();
    StepSeconds(engine, 1);
    EXPECT_EQ(arm->localRotation(), held);

    animation->SetEnabled(true);
    go->GetComponentInChildren<RagdollManager>()->StartRagdoll({}, {});
    const Quaternion limp = arm->localRotation();
    StepSeconds(engine, 0.5);
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), limp), 0.01f);
}

} // namespace
