#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/ImpactMark.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderAccent.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepSeconds;

namespace {

class DrawingOnlyComponentsTest : public ::testing::Test {
protected:
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 7}};
};

TEST(PointLightTest, TheLightFallsFastAndIsOutAtItsDuration) {
    struct Case {
        float age, duration, left;
    };
    const Case cases[] = {{0, 0.5f, 1}, {0.25f, 0.5f, 0.25f}, {0.5f, 0.5f, 0}, {0.6f, 0.5f, 0}, {-0.1f, 0.5f, 0},
                          {0, 0, 0},    {0.1f, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(PointLight::Fade(c.age, c.duration), c.left, 1e-6) << c.age << " of " << c.duration;
    }
}

TEST_F(DrawingOnlyComponentsTest, ALightStartsWhenEnabledAndItsObjectGoesWhenItIsOut) {
    StepSeconds(engine, 1);
    GameObject* go = engine.CreateGameObject("Blast");
    auto* light = go->AddComponent<PointLight>();
    light->intensity = 2;
    light->duration = 0.5f;
    light->destroyWhenDone = true;
    const double start = engine.time().time;
    EXPECT_NEAR(light->StrengthAt(start), 2, 1e-6);
    EXPECT_NEAR(light->StrengthAt(start + 0.25), 0.5f, 1e-5);
    StepSeconds(engine, 0.3);
    EXPECT_NE(engine.Find("Blast"), nullptr);
    StepSeconds(engine, 0.3);
    EXPECT_EQ(engine.Find("Blast"), nullptr);

    // Without destroyWhenDone the object stays, dark.
    GameObject* kept = engine.CreateGameObject("Kept");
    auto* held = kept->AddComponent<PointLight>();
    held->duration = 0.1f;
    StepSeconds(engine, 0.5);
    ASSERT_EQ(engine.Find("Kept"), kept);
    EXPECT_EQ(held->StrengthAt(engine.time().time), 0);
}

TEST_F(DrawingOnlyComponentsTest, AFlashIsFullWhenItStartsAndGoneAfterItsTime) {
    GameObject* go = engine.CreateGameObject("Soldier");
    auto* accent = go->AddComponent<RenderAccent>();
    EXPECT_EQ(accent->FlashAmount(0), 0) << "no flash before the first";
    EXPECT_EQ(accent->FlashAmount(1e6), 0);
    accent->flashSeconds = 0.2f;
    accent->FlashAt(10);
    struct Case {
        double now;
        float amount;
    };
    for (const Case c : {Case{9.9, 0}, Case{10, 1}, Case{10.1, 0.5f}, Case{10.2, 0}, Case{11, 0}}) {
        EXPECT_NEAR(accent->FlashAmount(c.now), c.amount, 1e-4) << c.now;
    }
    // A second hit starts it again.
    accent->FlashAt(10.15);
    EXPECT_NEAR(accent->FlashAmount(10.15), 1, 1e-6);
    accent->flashSeconds = 0;
    EXPECT_EQ(accent->FlashAmount(10.15), 0);
}

TEST_F(DrawingOnlyComponentsTest, AnImpactIsTakenOnceForEachEnablingOrStrike) {
    GameObject* go = engine.CreateGameObject("Effect");
    auto* mark = go->AddComponent<ImpactMark>();
    EXPECT_EQ(mark->surface, "Untagged");
    EXPECT_TRUE(mark->TakeFresh());
    EXPECT_FALSE(mark->TakeFresh());
    mark->Strike("Iron");
    EXPECT_EQ(mark->surface, "Iron");
    EXPECT_TRUE(mark->TakeFresh());
    EXPECT_FALSE(mark->TakeFresh());
    // Back from a pool: a new impact.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(mark->TakeFresh());
    EXPECT_FALSE(mark->TakeFresh());
}

} // namespace
