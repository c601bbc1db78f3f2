#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host/GameComponents.h"
#include "core/config/Tips.h"
#include "core/util/DoScaleAnimation.h"
#include "core/util/GameUtility.h"
#include "core/util/TextVerticalGradientTwoColor.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

using namespace game;
using testing_support::StepFrames;
using testing_support::StepSeconds;

namespace {

class UtilityComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { host::RegisterGameComponents(engine.registry()); }
    platform::GameObject* Make(const nlohmann::json& data) {
        return engine.InstantiateOrThrow(*platform::Template::FromJson(data, "Test/X", "Test/X.json"));
    }
    testing_support::TempFolder data;
    platform::Engine engine{platform::Engine::Options{testing_support::DataFolder(), 1}};
};

TEST_F(UtilityComponentsTest, TheShortMessageShowsForTwoSeconds) {
    GameUtility::CreateDoMoveTips("Not enough coins");
    platform::GameObject* tips = engine.Find("Tips");
    ASSERT_NE(tips, nullptr);
    platform::Ref<platform::GameObject> ref(tips);
    EXPECT_EQ(tips->GetComponent<Tips>()->stringContent, "Not enough coins");
    EXPECT_EQ(GameUtility::FindDeepChild<platform::Text>(tips->transform(), "Text_Content")->text, "Not enough coins");
    StepSeconds(engine, 1.9);
    EXPECT_TRUE(ref);
    StepSeconds(engine, 0.2);
    EXPECT_FALSE(ref);
}

TEST_F(UtilityComponentsTest, DelayDestroyGoesAfterItsDelay) {
    platform::Ref<platform::GameObject> ref(
        Make({{"name", "X"}, {"components", {{{"type", "DelayDestroy"}, {"delayTime", 0.5}}}}}));
    StepSeconds(engine, 0.45);
    EXPECT_TRUE(ref);
    StepSeconds(engine, 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(UtilityComponentsTest, RingsStartEverySecondAndAtMostTwoAreVisible) {
    platform::GameObject* go =
        Make({{"name", "Pulse"},
              {"components", {{{"type", "RectTransform"}}, {{"type", "DoScaleAnimation"}}}},
              {"children",
               {{{"name", "Icon"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}},
                {{"name", "Ring"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}}});
    auto rings = [&] { return go->transform().childCount() - 2; };
    StepSeconds(engine, 0.95);
    EXPECT_EQ(rings(), 0);
    StepSeconds(engine, 0.1);
    EXPECT_EQ(rings(), 1);
    StepSeconds(engine, 1.0);
    EXPECT_EQ(rings(), 2);
    StepSeconds(engine, 3.0);
    EXPECT_LE(rings(), 2);
    EXPECT_GE(rings(), 1);
    // A ring grows and fades.
    platform::Transform* ring = go->transform().GetChild(go->transform().childCount() - 1);
    EXPECT_GT(ring->localScale().x, 1.0f);
    EXPECT_LT(ring->gameObject().GetComponent<platform::Image>()->color.a, 0.5f);
}

TEST_F(UtilityComponentsTest, GradientColoursTheTopAndBottomOfEveryCharacter) {
    TextVerticalGradientTwoColor gradient;
    std::vector<platform::UIVertex> quads(12);
    gradient.ModifyMesh(quads);
    const platform::Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    const std::vector<platform::Color32> expected = {red, red, green, green, green, red};
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(quads[i].color, expected[i % 6]) << i;
}

} // namespace
